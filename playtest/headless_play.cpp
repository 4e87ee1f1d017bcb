#include "playtest/headless_play.h"

#include <algorithm>
#include <cstdint>

namespace qrk {

namespace {

// The options without the script: a twin plays none, a replay what the run
// consumed; a second copy of a long script would double its room.
HeadlessOptions WithoutEvents(HeadlessOptions& options) {
  std::vector<ScriptEvent> events = std::move(options.events);
  HeadlessOptions kept = options;
  options.events = std::move(events);
  return kept;
}

}  // namespace

HeadlessPlay::HeadlessPlay(const GameState& room, HeadlessOptions options, PlayObserver* observer,
                           const ShowPages& show)
    : room_(room),
      options_(WithoutEvents(options)),
      backend_(std::move(options)),
      shown_(show ? show(backend_) : nullptr),
      machine_(shown_ ? static_cast<qrk::Backend&>(*shown_) : backend_),
      g_(room),
      run_(machine_, g_, observer, options_.spriteArchive) {
  if (shown_ && shown_->Mode() != DriveMode::kFast) {
    debugger_ = std::make_unique<PlayDebugger>(*this, *shown_);
  }
}

std::unique_ptr<HeadlessPlay> HeadlessPlay::Twin(PlayObserver* observer) const {
  HeadlessOptions options = options_;
  options.events.clear();
  options.drawPages.clear();
  options.drawEveryPage = false;
  options.maxFrames = INT64_MAX;
  auto twin = std::make_unique<HeadlessPlay>(room_, options, observer);
  twin->Start();
  return twin;
}

std::unique_ptr<HeadlessPlay> HeadlessPlay::ReplayDrawn() const {
  const PagesDrawn& pages = run_.Play().pages;
  if (pages.Complete()) return nullptr;
  HeadlessOptions options = options_;
  // What the run consumed (the input added as it went among it), to its
  // last frame.
  options.events = backend_.Consumed(true);
  options.drawPages.clear();
  options.drawEveryPage = false;
  std::vector<int64_t>& draw = options.drawPages;
  if (!pages.lastWithItemDrawn) draw.push_back(pages.lastWithItem);
  draw.push_back(pages.shown);
  std::sort(draw.begin(), draw.end());
  draw.erase(std::unique(draw.begin(), draw.end()), draw.end());
  auto replay = std::make_unique<HeadlessPlay>(room_, options);
  replay->Run();
  return replay;
}

}  // namespace qrk
