#include "MorvuCLI/Service/Credentials.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <libsecret/secret.h>
#include <stop_token>
#include <thread>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/RuntimeLibrary.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Credentials {
namespace {

// libsecret and the parts of GLib it stands on, loaded by the first keyring call: a token from
// MORVU_TOKEN, and every command that needs none, never load them. GLib's functions are found
// through libsecret, which brings them.
struct Keyring {
    decltype(&g_main_context_new) contextNew;
    decltype(&g_main_context_push_thread_default) contextPush;
    decltype(&g_main_context_pop_thread_default) contextPop;
    decltype(&g_main_context_iteration) contextIteration;
    decltype(&g_main_context_wakeup) contextWakeup;
    decltype(&g_main_context_unref) contextUnref;
    decltype(&g_cancellable_new) cancellableNew;
    decltype(&g_cancellable_cancel) cancel;
    decltype(&g_object_ref) ref;
    decltype(&g_object_unref) unref;
    decltype(&g_error_free) errorFree;
    decltype(&g_hash_table_new) tableNew;
    decltype(&g_hash_table_insert) tableInsert;
    decltype(&g_hash_table_unref) tableUnref;
    decltype(&g_str_hash) stringHash;
    decltype(&g_str_equal) stringEqual;
    decltype(&g_utf8_validate) utf8Validate;
    decltype(&g_bus_get) busGet;
    decltype(&g_bus_get_finish) busGetFinish;
    decltype(&g_dbus_connection_set_exit_on_close) exitOnClose;
    decltype(&secret_password_lookupv) lookup;
    decltype(&secret_password_lookup_binary_finish) lookupFinish;
    decltype(&secret_password_storev) store;
    decltype(&secret_password_store_finish) storeFinish;
    decltype(&secret_password_clearv) clear;
    decltype(&secret_password_clear_finish) clearFinish;
    decltype(&secret_value_get) valueGet;
    decltype(&secret_value_unref) valueUnref;
};

const Keyring& keyring() {
    static const Keyring loaded = [] {
        RuntimeLibrary library("libsecret-1.so.0", "libsecret-1-0", "to reach the keyring");
        Keyring k{};
        library.bind(k.contextNew, "g_main_context_new");
        library.bind(k.contextPush, "g_main_context_push_thread_default");
        library.bind(k.contextPop, "g_main_context_pop_thread_default");
        library.bind(k.contextIteration, "g_main_context_iteration");
        library.bind(k.contextWakeup, "g_main_context_wakeup");
        library.bind(k.contextUnref, "g_main_context_unref");
        library.bind(k.cancellableNew, "g_cancellable_new");
        library.bind(k.cancel, "g_cancellable_cancel");
        library.bind(k.ref, "g_object_ref");
        library.bind(k.unref, "g_object_unref");
        library.bind(k.errorFree, "g_error_free");
        library.bind(k.tableNew, "g_hash_table_new");
        library.bind(k.tableInsert, "g_hash_table_insert");
        library.bind(k.tableUnref, "g_hash_table_unref");
        library.bind(k.stringHash, "g_str_hash");
        library.bind(k.stringEqual, "g_str_equal");
        library.bind(k.utf8Validate, "g_utf8_validate");
        library.bind(k.busGet, "g_bus_get");
        library.bind(k.busGetFinish, "g_bus_get_finish");
        library.bind(k.exitOnClose, "g_dbus_connection_set_exit_on_close");
        library.bind(k.lookup, "secret_password_lookupv");
        library.bind(k.lookupFinish, "secret_password_lookup_binary_finish");
        library.bind(k.store, "secret_password_storev");
        library.bind(k.storeFinish, "secret_password_store_finish");
        library.bind(k.clear, "secret_password_clearv");
        library.bind(k.clearFinish, "secret_password_clear_finish");
        library.bind(k.valueGet, "secret_value_get");
        library.bind(k.valueUnref, "secret_value_unref");
        return k;
    }();
    return loaded;
}

const SecretSchema* schema() {
    static const SecretSchema made = [] {
        SecretSchema s{};
        s.name = schemaName.data();
        // Items are tagged with the schema's name, but found by service and account alone, as a
        // generic password is.
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &made;
}

// The lookup attributes, made anew for every call.
struct Attributes {
    GHashTable* table = keyring().tableNew(keyring().stringHash, keyring().stringEqual);
    Attributes() {
        keyring().tableInsert(table, const_cast<char*>("service"), const_cast<char*>(service.data()));
        keyring().tableInsert(table, const_cast<char*>("account"), const_cast<char*>(account.data()));
    }
    ~Attributes() { keyring().tableUnref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

// How long a cancelled call may take to call back.
constexpr auto cancelGrace = std::chrono::milliseconds(500);

// Whether a session bus is named. Without one, nothing here starts one: not even through an
// "autolaunch:" address, which would run dbus-launch.
bool haveBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return false;
    return std::string_view(address).substr(0, 11) != "autolaunch:";
}

// A call's result once its callback ran.
struct Pending {
    GAsyncResult* result = nullptr;
};

void finished(GObject*, GAsyncResult* result, gpointer data) {
    static_cast<Pending*>(data)->result = static_cast<GAsyncResult*>(keyring().ref(result));
}

// Runs the main context until the pending call has its result or the tool's clock reaches
// `until`. The context's own wait has no timer (GLib's clock is not the tool's): a watcher
// thread waits on the tool's clock and wakes the context when the time is up.
void iterate(GMainContext* context, Pending& pending, Clock::Ticks until) {
    std::atomic<bool> over{false};
    std::jthread watcher([&over, context, until](std::stop_token stop) {
        if (!Clock::sleepUntil(until, stop)) return;
        over = true;
        keyring().contextWakeup(context);
    });
    while (!pending.result && !over) keyring().contextIteration(context, TRUE);
    // Leaving the scope stops the watcher and waits for it.
}

// One talk with the keyring: asynchronous libsecret calls on a main context of its own, each
// awaited at most until one shared deadline on the tool's clock. So a bus or keyring that never
// answers costs a few seconds, not a hung tool.
class Conversation {
public:
    Conversation()
        : k_(keyring()), context_(k_.contextNew()), cancellable_(k_.cancellableNew()),
          deadline_(Clock::monotonic() + std::chrono::seconds(keyringSeconds)) {
        k_.contextPush(context_);
        // The session bus would end the whole process when its connection closes (the keyring's
        // bus going away); a keyring that stops answering must only fail its call.
        GError* error = nullptr;
        if (GAsyncResult* got = await([](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
                keyring().busGet(G_BUS_TYPE_SESSION, c, done, data);
            })) {
            bus_ = k_.busGetFinish(got, &error);
            k_.unref(got);
        }
        if (bus_) k_.exitOnClose(bus_, FALSE);
        if (error) {
            code_ = error->code;
            k_.errorFree(error);
        }
    }

    ~Conversation() {
        // libsecret keeps its service object for the rest of the process; calls made later on
        // another context get their answers there, so it is left in place.
        if (bus_) k_.unref(bus_);
        k_.contextPop(context_);
        k_.unref(cancellable_);
        k_.contextUnref(context_);
    }

    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // Whether the bus answered; when not, `code` says why.
    bool connected() const { return bus_ != nullptr; }
    int code() const { return code_; }

    // Starts one asynchronous call and gives its result (the caller unrefs it), or nothing when
    // the deadline passed first; the call is then cancelled.
    template <class Start> GAsyncResult* await(Start start) {
        auto* pending = new Pending;
        start(cancellable_, finished, pending);
        iterate(context_, *pending, deadline_);
        if (!pending->result) {
            // Cancelled calls end at once; a short grace lets the callback run here, so it can't
            // run later on freed state.
            k_.cancel(cancellable_);
            iterate(context_, *pending, Clock::monotonic() + cancelGrace);
            code_ = G_IO_ERROR_TIMED_OUT;
            if (!pending->result) return nullptr; // `pending` stays allocated for a callback that may yet come
            k_.unref(pending->result);
            delete pending;
            return nullptr;
        }
        GAsyncResult* result = pending->result;
        delete pending;
        return result;
    }

private:
    const Keyring& k_;
    GMainContext* context_;
    GCancellable* cancellable_;
    Clock::Ticks deadline_;
    GDBusConnection* bus_ = nullptr;
    int code_ = G_IO_ERROR_NOT_CONNECTED;
};

// Deletes every item that matches; the outcome is not looked at.
void clear(Conversation& talk) {
    Attributes attributes;
    GAsyncResult* got = talk.await([&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        keyring().clear(schema(), attributes.table, c, done, data);
    });
    if (!got) return;
    const Keyring& k = keyring();
    GError* error = nullptr;
    k.clearFinish(got, &error);
    if (error) k.errorFree(error);
    k.unref(got);
}

CLIError notKept(int code) {
    return CLIError(CLIError::Kind::failed, "Couldn't keep the token in the Keychain (" + std::to_string(code) +
                                                "). Unlock it (security unlock-keychain) and run morvu login again.");
}

} // namespace

std::string trimmed(std::string_view text) { return std::string(Unicode::trimmed(text, Unicode::isWhiteSpace)); }

bool sendable(std::string_view token) { return !Unicode::hasControls(token); }

std::optional<std::string> environmentToken() {
    const char* value = std::getenv("MORVU_TOKEN");
    if (!value) return std::nullopt;
    std::string token = trimmed(value);
    if (token.empty()) return std::nullopt;
    return token;
}

bool isFromEnvironment() { return environmentToken().has_value(); }

std::optional<Current> current() {
    if (auto token = environmentToken()) return Current{std::move(*token), Source::environment};
    if (auto token = stored()) return Current{std::move(*token), Source::stored};
    return std::nullopt;
}

std::optional<std::string> stored() {
    if (!haveBus()) return std::nullopt;
    Conversation talk;
    if (!talk.connected()) return std::nullopt;
    Attributes attributes;
    GAsyncResult* got = talk.await([&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        keyring().lookup(schema(), attributes.table, c, done, data);
    });
    if (!got) return std::nullopt;
    const Keyring& k = keyring();
    GError* error = nullptr;
    SecretValue* value = k.lookupFinish(got, &error);
    k.unref(got);
    if (error) k.errorFree(error);
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = k.valueGet(value, &length);
    std::optional<std::string> token;
    if (bytes && k.utf8Validate(bytes, static_cast<gssize>(length), nullptr)) token.emplace(bytes, length);
    k.valueUnref(value);
    return token;
}

void save(const std::string& token) {
    if (!haveBus()) throw notKept(G_IO_ERROR_NOT_CONNECTED);
    Conversation talk;
    if (!talk.connected()) throw notKept(talk.code());
    clear(talk);
    Attributes attributes;
    GAsyncResult* got = talk.await([&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        keyring().store(schema(), attributes.table, SECRET_COLLECTION_DEFAULT, label.data(), token.c_str(), c, done,
                        data);
    });
    if (!got) throw notKept(talk.code());
    const Keyring& k = keyring();
    GError* error = nullptr;
    bool kept = k.storeFinish(got, &error);
    k.unref(got);
    if (kept) return;
    int code = error ? error->code : -1;
    if (error) k.errorFree(error);
    throw notKept(code);
}

void remove() {
    if (!haveBus()) return;
    try {
        Conversation talk;
        if (talk.connected()) clear(talk);
    } catch (const CLIError&) {
        // no keyring library: nothing could have been kept
    }
}

} // namespace morvu::Credentials
