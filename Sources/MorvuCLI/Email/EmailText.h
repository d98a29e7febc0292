#pragma once
// Support email for people, unstyled: a page of threads as aligned columns, and one thread with its
// messages. What customers wrote is shown without control characters, so no message can move the
// cursor or restyle the terminal; a message keeps its line feeds and tabs.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Email/Email.h"

namespace morvu::EmailText {

// The one line of a page without threads.
std::string noEmail();

// One line a thread, in the page's order: its number, category, customer, last message's time,
// marks (urgent, unread, answered) and summary, in columns two spaces apart.
std::vector<std::string> threads(const std::vector<EmailThread>& threads, Clock::Moment now);

// The thread's subject and category, its summary, then each message after an empty line: a
// "— sender, when" header and the lines of the message's text, empty ones kept.
std::vector<std::string> thread(const EmailThreadDetail& detail, Clock::Moment now);

} // namespace morvu::EmailText
