#include "MorvuCLI/Service/Credentials.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <libsecret/secret.h>
#include <stop_token>
#include <thread>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Credentials {
namespace {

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
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    Attributes() {
        g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.data()));
        g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.data()));
    }
    ~Attributes() { g_hash_table_unref(table); }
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
    static_cast<Pending*>(data)->result = G_ASYNC_RESULT(g_object_ref(result));
}

// Runs the main context until the pending call has its result or the tool's clock reaches
// `until`. The context's own wait has no timer (GLib's clock is not the tool's): a watcher
// thread waits on the tool's clock and wakes the context when the time is up.
void iterate(GMainContext* context, Pending& pending, Clock::Ticks until) {
    std::atomic<bool> over{false};
    std::jthread watcher([&over, context, until](std::stop_token stop) {
        if (!Clock::sleepUntil(until, stop)) return;
        over = true;
        g_main_context_wakeup(context);
    });
    while (!pending.result && !over) g_main_context_iteration(context, TRUE);
    // Leaving the scope stops the watcher and waits for it.
}

// One talk with the keyring: asynchronous libsecret calls on a main context of its own, each
// awaited at most until one shared deadline on the tool's clock. So a bus or keyring that never
// answers costs a few seconds, not a hung tool.
class Conversation {
public:
    Conversation()
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()),
          deadline_(Clock::monotonic() + std::chrono::seconds(keyringSeconds)) {
        g_main_context_push_thread_default(context_);
        // The session bus would end the whole process when its connection closes (the keyring's
        // bus going away); a keyring that stops answering must only fail its call.
        GError* error = nullptr;
        if (GAsyncResult* got = await([](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
                g_bus_get(G_BUS_TYPE_SESSION, c, done, data);
            })) {
            bus_ = g_bus_get_finish(got, &error);
            g_object_unref(got);
        }
        if (bus_) g_dbus_connection_set_exit_on_close(bus_, FALSE);
        if (error) {
            code_ = error->code;
            g_error_free(error);
        }
    }

    ~Conversation() {
        // libsecret keeps its service object for the rest of the process; calls made later on
        // another context get their answers there, so it is left in place.
        if (bus_) g_object_unref(bus_);
        g_main_context_pop_thread_default(context_);
        g_object_unref(cancellable_);
        g_main_context_unref(context_);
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
            g_cancellable_cancel(cancellable_);
            iterate(context_, *pending, Clock::monotonic() + cancelGrace);
            code_ = G_IO_ERROR_TIMED_OUT;
            if (!pending->result) return nullptr; // `pending` stays allocated for a callback that may yet come
            g_object_unref(pending->result);
            delete pending;
            return nullptr;
        }
        GAsyncResult* result = pending->result;
        delete pending;
        return result;
    }

private:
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
        secret_password_clearv(schema(), attributes.table, c, done, data);
    });
    if (!got) return;
    GError* error = nullptr;
    secret_password_clear_finish(got, &error);
    if (error) g_error_free(error);
    g_object_unref(got);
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
        secret_password_lookupv(schema(), attributes.table, c, done, data);
    });
    if (!got) return std::nullopt;
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_finish(got, &error);
    g_object_unref(got);
    if (error) g_error_free(error);
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::optional<std::string> token;
    if (bytes && g_utf8_validate(bytes, static_cast<gssize>(length), nullptr)) token.emplace(bytes, length);
    secret_value_unref(value);
    return token;
}

void save(const std::string& token) {
    if (!haveBus()) throw notKept(G_IO_ERROR_NOT_CONNECTED);
    Conversation talk;
    if (!talk.connected()) throw notKept(talk.code());
    clear(talk);
    Attributes attributes;
    GAsyncResult* got = talk.await([&](GCancellable* c, GAsyncReadyCallback done, gpointer data) {
        secret_password_storev(schema(), attributes.table, SECRET_COLLECTION_DEFAULT, label.data(), token.c_str(), c,
                               done, data);
    });
    if (!got) throw notKept(talk.code());
    GError* error = nullptr;
    bool kept = secret_password_store_finish(got, &error);
    g_object_unref(got);
    if (kept) return;
    int code = error ? error->code : -1;
    if (error) g_error_free(error);
    throw notKept(code);
}

void remove() {
    if (!haveBus()) return;
    Conversation talk;
    if (talk.connected()) clear(talk);
}

} // namespace morvu::Credentials
