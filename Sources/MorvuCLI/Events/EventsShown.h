#pragma once
// Events as people are shown them: every text the service sent on one line (each line break and
// tab a space) and without control characters, so a name can't move the cursor or change the
// terminal's colours. Only for what is shown: a command
// suggested to people is made from the answer as sent (a cleaned name can name another event),
// and JSON, CSV and Markdown keep the answers as sent.
#include "MorvuCLI/Events/Events.h"

namespace morvu::EventsShown {

StoreEvent shown(StoreEvent event);
EventList shown(EventList list);
EventDetails shown(EventDetails details);

} // namespace morvu::EventsShown
