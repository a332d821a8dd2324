// Gives the platform library a source of its own before the rest exists.
namespace platform {
const char* platform_name() { return "linux-terminal"; }
}
