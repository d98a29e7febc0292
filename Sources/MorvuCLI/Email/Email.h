#pragma once
// An app's support email as the service answers it: threads of the customers' messages and the
// app's answers. Only read; what the customers wrote is kept nowhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// The summary of one thread: an element of a page, and the head of a thread's detail.
struct EmailThread {
    std::int64_t id = 0; // the thread's number, as `email view` takes it
    std::string subject;
    std::optional<std::string> customerName;
    std::string customerAddress;
    std::string category; // the service's word for the kind of thread, shown as it comes
    std::optional<std::string> summary;
    std::int64_t messages = 0; // how many messages the thread holds
    Moment lastMessageAt;      // the paging key of the list
    WhenTrue unread;
    WhenTrue answered;
    WhenTrue urgent;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &EmailThread::id},
            Field{"subject", &EmailThread::subject},
            Field{"customerName", &EmailThread::customerName},
            Field{"customerAddress", &EmailThread::customerAddress},
            Field{"category", &EmailThread::category},
            Field{"summary", &EmailThread::summary},
            Field{"messages", &EmailThread::messages},
            Field{"lastMessageAt", &EmailThread::lastMessageAt},
            Field{"unread", &EmailThread::unread},
            Field{"answered", &EmailThread::answered},
            Field{"urgent", &EmailThread::urgent},
        };
    }
};

// One page of threads, in the service's order.
struct EmailThreadList {
    std::vector<EmailThread> threads;

    static constexpr auto wireFields() { return std::tuple{Field{"threads", &EmailThreadList::threads}}; }
};

// One message of a thread.
struct EmailMessage {
    std::string direction; // exactly "outgoing" for the app's side; any other word is the customer's
    std::optional<std::string> fromName;
    std::string fromAddress;
    std::string text; // plain text, line feeds kept
    Moment sentAt;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"direction", &EmailMessage::direction},
            Field{"fromName", &EmailMessage::fromName},
            Field{"fromAddress", &EmailMessage::fromAddress},
            Field{"text", &EmailMessage::text},
            Field{"sentAt", &EmailMessage::sentAt},
        };
    }
};

// One thread with all its messages, oldest first as the service sends them.
struct EmailThreadDetail {
    EmailThread thread;
    std::vector<EmailMessage> messages;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"thread", &EmailThreadDetail::thread},
            Field{"messages", &EmailThreadDetail::messages},
        };
    }
};

} // namespace morvu
