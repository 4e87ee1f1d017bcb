// Where there is no inotify (the web build), no file is watched.
#include "platform/file_watch.h"

namespace qrk {

FileWatch::FileWatch(const std::string& path) : error_("cannot watch " + path + " here") {}

FileWatch::~FileWatch() = default;

void FileWatch::Add(const std::string&) {}

bool FileWatch::Saved() { return false; }

}  // namespace qrk
