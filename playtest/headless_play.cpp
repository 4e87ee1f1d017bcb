#include "playtest/headless_play.h"

#include <algorithm>

namespace qrk {

HeadlessPlay::HeadlessPlay(const GameState& room, const HeadlessOptions& options,
                           PlayObserver* observer, const ShowPages& show)
    : room_(room),
      options_(options),
      backend_(options),
      shown_(show ? show(backend_) : nullptr),
      machine_(shown_ ? *shown_ : backend_),
      g_(room),
      run_(machine_, g_, observer, options.spriteArchive) {}

std::unique_ptr<HeadlessPlay> HeadlessPlay::ReplayDrawn() const {
  const PagesDrawn& pages = run_.Play().pages;
  if (pages.Complete()) return nullptr;
  HeadlessOptions options = options_;
  // Where the run was stopped from outside (a device closed as fast as it
  // ran), the replay stops too.
  if (backend_.StopFrame() != HeadlessBackend::kNoStop) {
    ScriptEvent stop;
    stop.frame = backend_.StopFrame();
    stop.kind = ScriptEventKind::kStop;
    options.events.push_back(stop);
  }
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
