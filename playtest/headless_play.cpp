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
  if (!pages.lastItemPlaced) draw.push_back(pages.lastWithItem);
  draw.push_back(pages.shown);
  std::sort(draw.begin(), draw.end());
  draw.erase(std::unique(draw.begin(), draw.end()), draw.end());
  if (!latest_) {
    auto replay = std::make_unique<HeadlessPlay>(room_, options);
    replay->Run();
    return replay;
  }
  // The script as this run was given it, whose places the points hold.
  options.events = script_;
  auto replay = std::make_unique<HeadlessPlay>(room_, options);
  replay->Start();
  // The place of the last item drawn, when its page lies before the last
  // point: from the point before that page, to it. No later page shows an
  // item, so nothing after it changes the place.
  const bool itemBefore = !pages.lastItemPlaced && pages.lastWithItem <= latest_->page;
  GameState item = g_;
  if (itemBefore) {
    replay->Restore(beforeItem_->snapshot);
    while (replay->Backend().PagesShown() < pages.lastWithItem && !replay->run_.Frame()) {
    }
    item = replay->g_;
  }
  replay->Restore(latest_->snapshot);
  while (!replay->run_.Frame()) {
  }
  replay->Finish();
  if (itemBefore) {
    replay->g_.itemScreenX = item.itemScreenX;
    replay->g_.itemScreenY = item.itemScreenY;
    replay->g_.itemScreenRadius = item.itemScreenRadius;
    replay->run_.Play().pages.lastItemPlaced = true;  // by the first part
  }
  return replay;
}

void HeadlessPlay::WantTheEnd() {
  backend_.DrawLastPage();
  keepPoints_ = !shown_;
  if (keepPoints_) script_ = backend_.Script();
}

PlayEnd HeadlessPlay::Run() {
  if (debugger_) return debugger_->Run();
  if (!keepPoints_) return run_.Run();
  if (!Start()) return PlayEnd::kNoGraphics;
  KeepPoint();
  std::optional<PlayEnd> end;
  while (!(end = run_.Frame())) KeepPoint();
  Finish();
  return *end;
}

void HeadlessPlay::KeepPoint() {
  const int64_t page = backend_.PagesShown();
  if (!latest_) {
    latest_ = std::make_unique<ReplayPoint>();
  } else if (page - latest_->page < kReplayPointFrames) {
    return;
  } else if (run_.Play().pages.lastWithItem > latest_->page) {
    // Items were shown since the latest point: it is the one before the
    // last of them.
    if (!beforeItem_) beforeItem_ = std::make_unique<ReplayPoint>();
    *beforeItem_ = *latest_;
  }
  Save(latest_->snapshot);
  latest_->page = page;
}

}  // namespace qrk
