#pragma once

// The private channel between Kestra and its runner: a Unix socket in
// Kestra's private folder, named to the runner in its argument vector. The
// runner connects and greets; Kestra checks that the peer is its own user,
// answers with the hand-off and then only listens: the runner keeps the
// connection until it ends, so Kestra sees the session end when the
// connection closes, whatever the terminal around the runner does and even
// when the runner is killed. The runner links nothing above platform/, so
// both sides live here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// The runner's option that names the socket: "--kestra-session PATH". Not
// "--session": Qt and KDE terminals take that one for themselves, wherever
// it stands on their command line.
inline constexpr std::string_view SessionOption = "--kestra-session";

// The runner's first words on the channel.
inline constexpr std::string_view RunnerGreeting = "kestra-runner 1\n";

// What the runner needs and a terminal may not pass on: the folder the
// commands run in and the environment entries ("NAME=value") set on top of
// the runner's own. The passwords travel only here, never in a file or an
// argument vector.
struct THandOff {
    std::string Folder;
    std::vector<std::string> Environment;
};

// The hand-off as it goes over the channel: the folder and then each entry,
// each ended by a NUL, which none of them can hold.
std::string EncodeHandOff(const THandOff& handOff);
// None when the bytes are not a whole hand-off: no folder, or no NUL after
// the last entry, or an entry without '='.
std::optional<THandOff> DecodeHandOff(std::string_view bytes);

// --- Kestra's side -------------------------------------------------------

// A socket listening at path, non-blocking and closed on exec; -1 when it
// cannot be made (errno tells why).
int ListenForRunner(const std::string& path);

// The next waiting connection whose peer runs as this user; connections of
// anyone else are closed unread. -1 when none is waiting.
int AcceptRunner(int listening);

// Sends the hand-off and shuts Kestra's side for writing, so that the
// runner reads to its end; the connection stays open for its close.
bool SendHandOff(int runner, const THandOff& handOff);

// --- The runner's side ---------------------------------------------------

struct TRunnerChannel {
    int Fd = -1; // held open, closed on exec, until the runner ends
    THandOff HandOff;
};

// Connects to Kestra at path, greets and reads the hand-off; none when
// Kestra is not there or answers with anything but a hand-off.
std::optional<TRunnerChannel> ConnectToKestra(const std::string& path);

} // namespace kestra
