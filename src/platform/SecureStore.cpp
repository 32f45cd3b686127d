/*
 * Keeps secrets under string keys, either in the desktop's Secret Service through libsecret or in
 * a map in memory. The constructor settles which, after probing the service. A write the service
 * refuses goes to the map instead, and get looks there first, so the newest value wins. Dates
 * travel through set and get as text. One mutex guards each store's calls, another the shared
 * instance.
 */
#include "platform/SecureStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "platform/Log.h"
#include "platform/SharedLibrary.h"

namespace platform {
namespace {

// libsecret (with GIO behind it) is opened when a store first asks for the
// Secret Service, not at start-up. The calls below find these pointers,
// named as the functions, before the global declarations; none is made
// before loadSecret() succeeds.
#define QUIMBLE_SECRET_FUNCTIONS(X) \
  X(secret_service_get_sync)        \
  X(secret_password_store_sync)     \
  X(secret_password_lookup_sync)    \
  X(secret_password_clear_sync)     \
  X(secret_password_free)           \
  X(g_error_free)                   \
  X(g_object_unref)

// Each pointer takes its type from the libsecret or GLib declaration. decltype does not evaluate
// the name, so this makes no link-time reference to the library.
#define QUIMBLE_DECLARE(fn) decltype(&::fn) fn = nullptr;
QUIMBLE_SECRET_FUNCTIONS(QUIMBLE_DECLARE)
#undef QUIMBLE_DECLARE

bool loadSecret(std::string& why) {
  static LoadOnce once;
  return once(why, [](std::string& error) {
    // Static because the bound pointers lead into this library and are used long after this call.
    static SharedLibrary lib;
    if (!lib.open({"libsecret-1.so.0"})) {
      error = lib.error();
      return false;
    }
    // The && skips the remaining binds after the first failure, so lib.error() is read with no
    // later bind in between.
    bool all = true;
    // GLib's two are found among libsecret's own dependencies.
#define QUIMBLE_BIND(fn) all = all && lib.bind(fn, #fn);
    QUIMBLE_SECRET_FUNCTIONS(QUIMBLE_BIND)
#undef QUIMBLE_BIND
    if (!all) {
      error = lib.error();
      return false;
    }
    return true;
  });
}

// The "key" attribute is the one that set, get and remove pass. Renaming it or the schema would
// leave secrets already stored unfound. The zeroed rest of the struct ends the attribute list.
const SecretSchema* schema() {
  static const SecretSchema s = [] {
    SecretSchema x{};
    x.name = "org.quimble.Secret";
    x.flags = SECRET_SCHEMA_NONE;
    x.attributes[0].name = "key";
    x.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return x;
  }();
  return &s;
}

// Copies the message before freeing the error, then clears the pointer so it cannot be freed
// twice. A null error is accepted.
std::string takeError(GError*& err) {
  std::string m = err && err->message ? err->message : "unknown error";
  if (err) g_error_free(err);
  err = nullptr;
  return m;
}

bool serviceAnswers(std::string& why) {
  if (!loadSecret(why)) return false;
  GError* err = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &err);
  if (!service) {
    why = takeError(err);
    return false;
  }
  // The service was fetched only as a probe, so this reference is given back.
  g_object_unref(service);
  return true;
}

std::mutex g_sharedMutex;
std::unique_ptr<SecureStore> g_shared;

}  // namespace

// Looks for an address in the environment first, then for a socket such as /run/user/1000/bus. It
// does not connect, so true means only that asking is worthwhile. Empty variables count as unset.
bool SecureStore::sessionBusAvailable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

SecureStore& SecureStore::shared() {
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  if (!g_shared) g_shared = std::make_unique<SecureStore>(Backend::SecretService);
  return *g_shared;
}

// Destroys the old store, so a reference taken earlier from shared() must not be used after this.
void SecureStore::resetShared(std::optional<Backend> wanted) {
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  g_shared = std::make_unique<SecureStore>(wanted.value_or(Backend::SecretService));
}

SecureStore::SecureStore(Backend wanted) {
  if (wanted == Backend::SecretService) {
    // This text stands when there is no bus, because serviceAnswers is then not called; otherwise
    // that call replaces it on failure.
    std::string why = "no session bus";
    // Without a bus nothing is asked: asking would autolaunch one.
    if (sessionBusAvailable() && serviceAnswers(why)) {
      backend_ = Backend::SecretService;
      logInfo("secure store: using the desktop's Secret Service");
      return;
    }
    logInfo("secure store: no Secret Service (" + why + "); secrets are kept in memory for this run only");
    return;
  }
  logInfo("secure store: secrets are kept in memory for this run only");
}

SecureStore::~SecureStore() {
  // Nothing of the memory backend outlives the process; wipe it anyway.
  for (auto& [k, v] : memory_) v.assign(v.size(), '\0');
}

void SecureStore::set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (backend_ == Backend::SecretService) {
    GError* err = nullptr;
    std::string label = "Quimble: " + key;
    // The attributes are name and value pairs closed by a null pointer, as in the lookup and the
    // clear below.
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                             &err, "key", key.c_str(), nullptr);
    if (ok) {
      // An earlier refused write may have left a value here, and get would return that old one
      // before asking the service.
      memory_.erase(key);
      return;
    }
    logError("secure store: cannot keep \"" + key + "\" in the Secret Service (" + takeError(err) +
             "); kept in memory for this run");
  }
  memory_[key] = value;
}

std::optional<std::string> SecureStore::get(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = memory_.find(key);
  if (it != memory_.end()) return it->second;
  if (backend_ != Backend::SecretService) return std::nullopt;
  GError* err = nullptr;
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &err, "key", key.c_str(), nullptr);
  // A null secret can mean a failure or just an absent key; only the error tells them apart.
  if (err) {
    logError("secure store: cannot read \"" + key + "\" from the Secret Service (" + takeError(err) + ")");
    return std::nullopt;
  }
  if (!secret) return std::nullopt;
  std::string out(secret);
  // The text is libsecret's own allocation and must go back through its own call, after the copy
  // is made.
  secret_password_free(secret);
  return out;
}

void SecureStore::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Both places are cleared, since a refused write may have left the value in memory even with the
  // service in use.
  memory_.erase(key);
  if (backend_ != Backend::SecretService) return;
  GError* err = nullptr;
  secret_password_clear_sync(schema(), nullptr, &err, "key", key.c_str(), nullptr);
  // The error is tested and not the result, which is also false when nothing matched.
  if (err) logError("secure store: cannot remove \"" + key + "\" from the Secret Service (" + takeError(err) + ")");
}

void SecureStore::setDate(const std::string& key, std::chrono::system_clock::time_point date) {
  // Anything finer than a millisecond is dropped. 2001-01-01 UTC is stored as "978307200000".
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  set(key, std::to_string(ms));
}

std::optional<std::chrono::system_clock::time_point> SecureStore::getDate(const std::string& key) {
  auto text = get(key);
  if (!text) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno only on failure, so an older ERANGE would otherwise be taken for its own.
  errno = 0;
  long long ms = std::strtoll(text->c_str(), &end, 10);
  // The whole text must be a number, so "12x" is refused. Empty text needs its own test, because
  // `end` then already points at the terminator.
  if (text->empty() || *end != '\0' || errno == ERANGE) {
    logError("secure store: \"" + key + "\" does not hold a date; ignored");
    return std::nullopt;
  }
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

}  // namespace platform
