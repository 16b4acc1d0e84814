#pragma once

#include <memory>

#include "platform/PreferenceStorage.h"

namespace tilewick::web {

// The preferences in a page: their text in the page's own IndexedDB database, which
// app/web/site/store.js reads before the game starts and writes for it. A write goes on in the background (Pending) and
// lands only while the record is the one this tab read last; when another tab wrote first it is
// refused, and the store writes again on top of what that tab kept. Writes that fail (no IndexedDB,
// storage full) are told in the console once by the page, and the store tries again at its next flush.
// Main thread only.
std::unique_ptr<platform::PreferenceStorage> MakePagePreferenceStorage();

}  // namespace tilewick::web
