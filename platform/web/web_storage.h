// The page's own persistent storage (the browser's localStorage for this origin), as whole values
// under string keys. Everything the game keeps in the browser goes through here.
//
// Why this storage: each `set` replaces one value whole and is synchronous, so a write is old-or-new
// and has happened when the call returns (the frame that made it can rely on it, as the desktop's
// store does on its commit); and all of an origin's values are one storage area, which the browser
// applies in the order the page wrote them. Browser-only.
#pragma once

#include <optional>
#include <string>

namespace engine::web {

/// Whether the page may use its storage at all; when not, `why` says what the browser said
/// (storage switched off for the site, a private window that keeps none).
bool storage_available(std::string& why);

/// The value under `key`, or none when there is none (or no storage).
std::optional<std::string> storage_get(const std::string& key);

/// Replaces the value under `key` with `value` in one step. Returns an empty text on success;
/// otherwise what the browser said (a full quota, say), in which case the old value is unchanged.
std::string storage_set(const std::string& key, const std::string& value);

/// Removes the value under `key`; removing never needs room, so it only fails without storage.
void storage_remove(const std::string& key);

/// Whether another tab of this site has the farm open. The page asks the browser for the farm's
/// lock (the Web Locks API) before the program starts and sets `Module.farmHeldElsewhere` when
/// another tab holds it: this tab then shows the saved progress and saves nothing, so the two tabs
/// never write over each other's farm (the desktop's store does the same for a second program).
bool farm_held_elsewhere();

}  // namespace engine::web
