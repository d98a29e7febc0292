// A local stand-in for the morvu service in the start-up comparison: answers GETs of the paths it
// is given with fixed JSON bodies, so a service command can be timed from start to end without a
// network or a real service in the measurement.
//
//   morvu_answer_host <path>=<file> ...   prints the port it listens on (one line), then serves until killed
//
// Any other request gets 404.
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    httplib::Server server;
    for (int i = 1; i < argc; ++i) {
        const std::string route = argv[i];
        const auto equals = route.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "morvu_answer_host: %s is no <path>=<file>\n", argv[i]);
            return 2;
        }
        std::ifstream in(route.substr(equals + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "morvu_answer_host: can't read %s\n", route.substr(equals + 1).c_str());
            return 2;
        }
        const std::string body{std::istreambuf_iterator<char>(in), {}};
        server.Get(route.substr(0, equals),
                   [body](const httplib::Request&, httplib::Response& response) {
                       response.set_content(body, "application/json");
                   });
    }
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port < 0) {
        std::fprintf(stderr, "morvu_answer_host: can't listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
