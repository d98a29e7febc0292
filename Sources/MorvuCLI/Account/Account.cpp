#include "MorvuCLI/Account/Account.h"

namespace morvu {

DeviceStart DeviceStart::decode(const Json& j) {
    DeviceStart d;
    field(j, "deviceCode", d.deviceCode);
    field(j, "userCode", d.userCode);
    field(j, "verificationUriComplete", d.verificationUriComplete);
    field(j, "expiresIn", d.expiresIn);
    field(j, "interval", d.interval);
    return d;
}

Json DeviceStart::encode() const {
    Json j = Json::object();
    put(j, "deviceCode", deviceCode);
    put(j, "userCode", userCode);
    put(j, "verificationUriComplete", verificationUriComplete);
    put(j, "expiresIn", expiresIn);
    put(j, "interval", interval);
    return j;
}

Grant Grant::decode(const Json& j) {
    Grant g;
    field(j, "name", g.name);
    field(j, "client", g.client);
    field(j, "scopes", g.scopes);
    field(j, "appIds", g.appIds);
    field(j, "approvals", g.approvals);
    return g;
}

Json Grant::encode() const {
    Json j = Json::object();
    put(j, "name", name);
    put(j, "client", client);
    put(j, "scopes", scopes);
    put(j, "appIds", appIds);
    put(j, "approvals", approvals);
    return j;
}

std::optional<SignedIn> DevicePoll::signedIn() const {
    if (!token || !grant) return std::nullopt;
    return SignedIn{*token, *grant, email};
}

DevicePoll DevicePoll::decode(const Json& j) {
    DevicePoll p;
    field(j, "error", p.error);
    field(j, "token", p.token);
    field(j, "grant", p.grant);
    field(j, "email", p.email);
    return p;
}

Json DevicePoll::encode() const {
    Json j = Json::object();
    put(j, "error", error);
    put(j, "token", token);
    put(j, "grant", grant);
    put(j, "email", email);
    return j;
}

QuotaUse QuotaUse::decode(const Json& j) {
    QuotaUse q;
    field(j, "used", q.used);
    field(j, "limit", q.limit);
    field(j, "resetsAt", q.resetsAt);
    return q;
}

Json QuotaUse::encode() const {
    Json j = Json::object();
    put(j, "used", used);
    put(j, "limit", limit);
    put(j, "resetsAt", resetsAt);
    return j;
}

Quota Quota::decode(const Json& j) {
    Quota q;
    field(j, "window", q.window);
    field(j, "week", q.week);
    return q;
}

Json Quota::encode() const {
    Json j = Json::object();
    put(j, "window", window);
    put(j, "week", week);
    return j;
}

Me Me::decode(const Json& j) {
    Me m;
    field(j, "email", m.email);
    field(j, "grant", m.grant);
    field(j, "quota", m.quota);
    return m;
}

Json Me::encode() const {
    Json j = Json::object();
    put(j, "email", email);
    put(j, "grant", grant);
    put(j, "quota", quota);
    return j;
}

} // namespace morvu
