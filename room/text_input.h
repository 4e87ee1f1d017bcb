#pragma once
// A room text file read as the room tool reads DOS text: a line ends at CR
// LF, at CR, or at LF alone; character 26 ends the file, as does its
// physical end; reading past the end gives empty lines and empty numbers.
// A read error also ends the input, and is remembered.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrk {

class DosFile;

class TextInput {
 public:
  static constexpr size_t kLineLimit = 255;
  static constexpr size_t kNumberLimit = 32;

  explicit TextInput(std::span<const uint8_t> bytes);
  explicit TextInput(DosFile& file);

  // The rest of the current line, at most 255 characters of it; the rest of
  // the line and its end are passed over.
  std::string ReadLine();
  void SkipLine();
  // A text-file number: every character of code 32 or less is passed over,
  // then the run of characters above 32 is taken, at most 32 of them.
  std::string ReadNumber();
  // Passes over the characters of code 32 or less that stand before the
  // end of the current line; true when the line ends there (and the file
  // does not), so that a number read now would come from a later line.
  bool BlankToLineEnd();

  bool AtEnd();
  bool ReadFailed() const { return failed_; }
  // Reads as if an empty line stood before the given line of the text, to
  // try where a line may be missing. The lines from there on count one
  // more; the byte offsets stay those of the text.
  void InsertEmptyLineBefore(int line) { insertBefore_ = line; }
  // Where the next character is, counted from 1.
  int Line() const { return line_; }
  int Column() const { return column_; }
  // Where the last number's run began.
  int NumberLine() const { return numberLine_; }
  int NumberColumn() const { return numberColumn_; }
  // The same as byte offsets from the start: where the next character is,
  // where the last number's run began, and where the last line read ended
  // (before its line end).
  size_t Offset() const { return offset_; }
  size_t NumberOffset() const { return numberOffset_; }
  size_t LineEndOffset() const { return lineEndOffset_; }

 private:
  int Peek();      // -1 at the end
  int PeekByte();  // the same, without the inserted line
  bool AtInsertedLine();
  void Advance();

  DosFile* file_ = nullptr;
  std::span<const uint8_t> bytes_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  int line_ = 1;
  int column_ = 1;
  int numberLine_ = 1;
  int numberColumn_ = 1;
  size_t offset_ = 0;
  size_t numberOffset_ = 0;
  size_t lineEndOffset_ = 0;
  int insertBefore_ = 0;
};

}  // namespace qrk
