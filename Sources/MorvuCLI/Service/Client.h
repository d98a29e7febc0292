#pragma once
// The client of the morvu service. Every call the tool makes to the service goes through here:
// the address, the headers, the spinner, the announced newer version, and the turning of an
// answer into a decoded value or a CLIError.
#include <chrono>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/ChangeAnswers.h"

namespace morvu {

// One query item; an item without a value is sent as its name alone.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};
using Query = std::vector<QueryItem>;

// A decoded answer with its body exactly as received, for callers that print the service's
// JSON as it came or read it again as another record.
template <class T> struct Response {
    T value;
    std::string body;
};

// The raw answer of one exchange.
struct Exchange {
    int status = 0; // 0 when the answer was not HTTP
    std::string body;
};

struct Client {
    std::optional<std::string> token; // sent as a bearer token; none before any sign-in exists
    std::string baseURL;              // CLI::baseURL(); a path of its own is kept

    // A client with the current sign-in's token; without one, CLIError::signedOut().
    static Client signedIn();

    // The item that asks the service what a change would do, without doing it.
    static inline const QueryItem dryRun{"dryRun", "true"};

    // The longest stretch a service exchange may go without any byte moving.
    static constexpr std::chrono::seconds timeout{60};
    // The largest answer the service sends is a page of a list; anything past this is no answer.
    static constexpr std::size_t maxAnswer = std::size_t{8} << 20;

    // A value from the user or the service made safe to stand as one path segment: every
    // character but letters, digits and "-._~" is percent-encoded (a "/" too). An empty value,
    // "." and ".." are refused, since they would name another address.
    static std::string segment(std::string_view value);

    // The full address of a path (appended after the base address's own path) with its query
    // ("?" only when there are items). Characters a path can't hold are percent-encoded, and a
    // "." or ".." segment is refused with a CLIError.
    std::string address(std::string_view path, const Query& query = {}) const;

    // One exchange, whatever its status. The raw body goes with the content type; without a
    // body no Content-Type is sent. Fails only when no answer came ("Couldn't reach morvu: …").
    Exchange send(std::string_view method, std::string_view path, const Query& query,
                  const std::optional<std::string>& raw, std::string_view contentType) const;
    // The same with a JSON body (written by `encode`), or no body at all. A body is a Body, so its
    // members go out in the order they were declared; a sorted Json is refused at compile time.
    Exchange send(std::string_view method, std::string_view path, const Query& query = {},
                  const std::optional<Body>& body = std::nullopt) const;
    template <class J>
        requires std::same_as<J, Json>
    Exchange send(std::string_view method, std::string_view path, const Query& query, const J& body) const = delete;

    // GET, decoded as T.
    template <class T> Response<T> get(std::string_view path, const Query& query = {}) const {
        return decoded<T>(send("GET", path, query));
    }
    // POST with a JSON body, decoded as T.
    template <class T> Response<T> post(std::string_view path, const Query& query, const Body& body) const {
        return decoded<T>(send("POST", path, query, body));
    }
    template <class T, class J>
        requires std::same_as<J, Json>
    Response<T> post(std::string_view path, const Query& query, const J& body) const = delete;
    // POST without query or body; any 2xx answer will do, its body is dropped.
    void post(std::string_view path) const;

    // A 2xx answer decoded as T, else the refusal for its status.
    template <class T> static Response<T> decoded(Exchange exchange) {
        if (exchange.status < 200 || exchange.status > 299) throw error(exchange.status, exchange.body);
        std::optional<T> value;
        try {
            value.emplace(decode<T>(exchange.body));
        } catch (const DecodeError&) {
            throw unexpected();
        } catch (const Json::exception&) {
            throw unexpected();
        }
        return Response<T>{std::move(*value), std::move(exchange.body)};
    }
    // The body of a 2xx answer, else the refusal for its status.
    static std::string checked(Exchange exchange);

    // The one reader of answers: strict JSON and strict records, dates with whole seconds and
    // a zone. Throws DecodeError.
    template <class T> static T decode(std::string_view body) { return decodeValue<T>(JsonText::parse(body)); }
    // The one writer of request bodies: members in their declared order, dates in UTC with whole
    // seconds, absent optionals left out, decimals as number tokens with every digit. Text that
    // isn't UTF-8 can't be written and throws Json::type_error, before anything is sent.
    static std::string encode(const Body& body);

    // The CLIError for a refused answer: its status and the service's error body.
    static CLIError error(int status, std::string_view body);
    // "morvu's answer wasn't what this version of the CLI expects. …" (unavailable).
    static CLIError unexpected();

    // Sends a change (with dryRun=true first when `dryRun`), and when its answer holds a plan
    // waiting for approval and `wait` is true, tells `waiting` once and polls the plan until it
    // is decided: every 5 s for two minutes, every 15 s after. An applied plan gives the last
    // poll's answer; any other end fails. Service outages, rate limits and unreadable answers
    // while polling are passed over, but the wait ends as pending (exit 10) five minutes after
    // the plan's expiry at the latest.
    Response<ChangeAnswer> change(std::string_view method, std::string_view path, const Query& query,
                                  const std::optional<Body>& body, bool dryRun, bool wait,
                                  const std::function<void(const Plan&)>& waiting = {}) const;

    // How a plan decided other than "applied" ends a change, as after a wait: denied (exit 5),
    // expired, or failed with the plan's error (exit 1).
    static CLIError ended(const Plan& plan);
    // Throws `ended` when a change's answer holds a plan already decided other than "applied".
    // `change` gives a first answer back as it came, even one decided before anyone waited; the
    // words said after a change call this, so such a change never reads as done. No plan, one
    // still waiting, or one applied passes.
    static void refuseEnded(const ChangeAnswer& answer);
};

} // namespace morvu
