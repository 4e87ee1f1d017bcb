#include "session/run_options.h"

#include <vector>

namespace qrk {

namespace run_option {

std::string ReadSeed(std::string_view v, RunOptions& run) {
  const auto n = ParseWholeNumber<uint64_t>(v, 0, UINT64_MAX);
  if (!n) return "--seed takes a whole number, not " + std::string(v);
  run.seed = *n;
  return {};
}

std::optional<std::string> WriteSeed(const RunOptions& run) {
  if (!run.seed) return std::nullopt;
  return std::to_string(*run.seed);
}

std::string ReadClock(std::string_view v, RunOptions& run) {
  const auto t = ParseClock(v);
  if (!t) return "--clock takes a time of day as HH:MM:SS.hh, not " + std::string(v);
  run.startTimeOfDay = *t;
  return {};
}

std::optional<std::string> WriteClock(const RunOptions& run) {
  if (!run.startTimeOfDay) return std::nullopt;
  return ClockText(*run.startTimeOfDay);
}

std::string ReadFrameTime(std::string_view v, RunOptions& run) {
  const auto n = ParseWholeNumber<int32_t>(v, 0, kLongestFrameTime);
  if (!n) {
    return "--frame-time takes hundredths of a second, 0 to " + std::to_string(kLongestFrameTime) +
           ", not " + std::string(v);
  }
  run.frameTime = *n;
  return {};
}

std::optional<std::string> WriteFrameTime(const RunOptions& run) {
  if (!run.frameTime) return std::nullopt;
  return std::to_string(*run.frameTime);
}

}  // namespace run_option

namespace {

// The name of an option in the page's address: its own without the dashes.
std::string_view AddressName(const RunOption& o) {
  return o.help.name.substr(o.help.name.find_first_not_of('-'));
}

}  // namespace

bool TakeRunOption(std::span<const std::string_view> words, size_t& i, OptionTaker taker,
                   RunOptions& run, std::string& complaint) {
  const RunOption* o = FindRunOption(words[i]);
  if (!o || !(o->takers & taker)) return false;
  if (o->help.value.empty()) {
    complaint = o->read({}, run);
    return true;
  }
  if (i + 1 >= words.size()) {
    complaint = "unknown option or missing value: " + std::string(o->help.name);
    return true;
  }
  complaint = o->read(words[++i], run);
  return true;
}

bool TakeAddressOption(std::string_view parameter, RunOptions& run, std::string& complaint) {
  const size_t equals = parameter.find('=');
  const std::string_view name = parameter.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : parameter.substr(equals + 1);
  for (const RunOption& o : kRunOptions) {
    if (!(o.takers & kAddressTakes) || AddressName(o) != name) continue;
    if (!o.help.value.empty()) {
      complaint = o.read(value, run);
    } else if (value == "1") {
      complaint = o.read({}, run);
    }
    return true;
  }
  return false;
}

std::string RunOptionNames(OptionTaker taker) {
  std::vector<std::string_view> names;
  for (const RunOption& o : kRunOptions) {
    if (o.takers & taker) names.push_back(o.help.name);
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

RunOptions Over(const RunOptions& given, const RunOptions& base) {
  RunOptions run = given;
  for (const RunOption& o : kRunOptions) {
    if (o.write(given)) continue;
    if (const std::optional<std::string> v = o.write(base)) o.read(*v, run);
  }
  return run;
}

RunOptions WithDefaults(const RunOptions& run) {
  const HeadlessOptions h;
  RunOptions defaults;
  defaults.seed = h.seed;
  defaults.startTimeOfDay = h.startTimeOfDay;
  defaults.frameTime = h.frameTime;
  return Over(run, defaults);
}

std::vector<std::string> RunOptionLines(const RunOptions& run, OptionTaker taker) {
  std::vector<std::string> lines;
  for (const RunOption& o : kRunOptions) {
    if (!(o.takers & taker)) continue;
    if (const std::optional<std::string> v = o.write(run)) {
      lines.push_back(v->empty() ? std::string(o.help.name) : std::string(o.help.name) + " " + *v);
    }
  }
  return lines;
}

HeadlessOptions HeadlessOf(const RunOptions& run) {
  HeadlessOptions h;
  h.seed = run.seed.value_or(h.seed);
  h.startTimeOfDay = run.startTimeOfDay.value_or(h.startTimeOfDay);
  h.frameTime = run.frameTime.value_or(h.frameTime);
  h.mouseInstalled = !run.noMouse;
  return h;
}

}  // namespace qrk
