#include "room/text_input.h"

#include "platform/dos_file.h"

namespace qrk {

namespace {

constexpr uint8_t kEndOfFile = 26;
constexpr size_t kChunk = 4096;

}  // namespace

TextInput::TextInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

TextInput::TextInput(DosFile& file) : file_(&file), buffer_(kChunk) {}

bool TextInput::AtInsertedLine() {
  return line_ == insertBefore_ && column_ == 1 && PeekByte() >= 0;
}

int TextInput::Peek() { return AtInsertedLine() ? '\n' : PeekByte(); }

int TextInput::PeekByte() {
  if (ended_) return -1;
  if (pos_ == bytes_.size()) {
    size_t got = 0;
    if (file_ && !file_->ReadSome(buffer_.data(), buffer_.size(), got).ok()) failed_ = true;
    if (got == 0) {
      ended_ = true;
      return -1;
    }
    bytes_ = std::span<const uint8_t>(buffer_.data(), got);
    pos_ = 0;
  }
  if (bytes_[pos_] == kEndOfFile) {
    ended_ = true;
    return -1;
  }
  return bytes_[pos_];
}

void TextInput::Advance() {
  if (AtInsertedLine()) {
    insertBefore_ = 0;
    ++line_;
    return;
  }
  const int c = PeekByte();
  if (c < 0) return;
  ++pos_;
  ++offset_;
  if (c == '\r' || c == '\n') {
    if (c == '\r' && PeekByte() == '\n') {
      ++pos_;
      ++offset_;
    }
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
}

bool TextInput::AtEnd() { return Peek() < 0; }

std::string TextInput::ReadLine() {
  std::string line;
  for (int c = Peek(); c >= 0; c = Peek()) {
    if (c == '\r' || c == '\n') {
      lineEndOffset_ = offset_;
      Advance();
      return line;
    }
    Advance();
    // Characters past the limit are consumed but dropped: a 300-character line returns 255, yet
    // lineEndOffset_ marks its true end.
    if (line.size() < kLineLimit) line.push_back(static_cast<char>(c));
  }
  lineEndOffset_ = offset_;
  // The end of the file ends this line too; the lines past it are empty.
  ++line_;
  column_ = 1;
  return line;
}

void TextInput::SkipLine() { ReadLine(); }

bool TextInput::BlankToLineEnd() {
  for (int c = Peek(); c >= 0 && c <= ' '; c = Peek()) {
    if (c == '\r' || c == '\n') return true;
    Advance();
  }
  return false;
}

std::string TextInput::ReadNumber() {
  while (Peek() >= 0 && Peek() <= ' ') Advance();
  numberLine_ = line_;
  numberColumn_ = column_;
  numberOffset_ = offset_;
  std::string run;
  // A longer run is split: of 40 characters the next call gets the last 8.
  while (run.size() < kNumberLimit && Peek() > ' ') {
    run.push_back(static_cast<char>(Peek()));
    Advance();
  }
  return run;
}

}  // namespace qrk
