/*
 * Turns a PKUNZIP command line into a TPkUnzipLine, and that into the argument vector for
 * Info-ZIP's unzip. ParsePkUnzipLine walks the words once and hands the switches to ParseSwitch,
 * which writes into the same structure; the first unknown switch ends the parse. UnzipArguments
 * takes the members as entries from its caller and reads neither ListFiles nor Names.
 */
#include "tools/zip/pkunzipline.h"

#include "platform/files.h"
#include "tools/common/paths.h"
#include "tools/common/wildcard.h"

namespace kestra {

namespace {

bool ParseSwitch(const std::string& word, TPkUnzipLine& line, std::string& error) {
    if (word == "-t") {
        line.Test = true;
    } else if (word == "-c" || word == "-cm") {
        // The last destination switch on the line wins; -c after -cm turns paging off again.
        line.Destination = TPkUnzipDestination::Screen;
        line.Paged = word == "-cm";
    } else if (word == "-p" || word == "-p1" || word == "-p2") {
        line.Destination = TPkUnzipDestination::Printer;
    } else if (word == "-n") {
        line.Selection = TPkUnzipSelection::Newer;
    } else if (word == "-f") {
        line.Selection = TPkUnzipSelection::NewerExisting;
    } else if (word == "-d") {
        line.KeepPaths = true;
    } else if (word == "-$") {
        line.Notices.push_back("-$: a volume label has no meaning on Linux; none is restored.");
    } else if (word == "-o") {
        line.Overwrite = true;
    } else if (word.starts_with("-s")) {
        // "-sabc" gives "abc"; a bare "-s" gives an empty password, which is still set and so
        // differs from no -s at all.
        line.Password = word.substr(2);
    } else {
        error = DisplayName(word) + ": unknown switch.";
        return false;
    }
    return true;
}

} // namespace

std::optional<TPkUnzipLine> ParsePkUnzipLine(const std::vector<std::string>& words,
                                             std::string& error) {
    TPkUnzipLine line;
    bool haveArchive = false;
    for (const std::string& word : words) {
        // A lone "-" is too short for a switch and becomes the archive or a name.
        if (word.size() > 1 && word.front() == '-') {
            if (!ParseSwitch(word, line, error)) {
                return std::nullopt;
            }
        } else if (haveArchive && word.size() > 1 && word.front() == '@') {
            line.ListFiles.push_back(word.substr(1));
        } else if (!haveArchive) {
            // A word beginning with "@" that comes before the archive is taken as the archive
            // itself.
            line.Archive = word;
            haveArchive = true;
        } else {
            line.Names.push_back(word);
        }
    }
    if (!haveArchive || line.Archive.empty()) {
        error = "no archive named.";
        return std::nullopt;
    }
    return line;
}

std::vector<std::string> UnzipArguments(const TPkUnzipLine& line,
                                        const std::vector<TListEntry>& entries) {
    std::vector<std::string> arguments;
    // Testing wins over a destination, and selection, paths and overwriting matter only when files
    // are written.
    if (line.Test) {
        arguments.push_back("-t");
    } else if (line.Destination == TPkUnzipDestination::Screen) {
        arguments.push_back("-c");
    } else if (line.Destination == TPkUnzipDestination::Printer) {
        arguments.push_back("-p");
    } else {
        if (line.Selection == TPkUnzipSelection::Newer) {
            arguments.push_back("-u");
        } else if (line.Selection == TPkUnzipSelection::NewerExisting) {
            arguments.push_back("-f");
        }
        // The sense is reversed: unzip restores paths unless told -j, while here only -d asks for
        // them.
        if (!line.KeepPaths) {
            arguments.push_back("-j");
        }
        if (line.Overwrite) {
            arguments.push_back("-o");
        }
        // Without it unzip drops control characters and bytes that are
        // no text from the names it writes: the file would come out under
        // another name than the member the user chose.
        arguments.push_back("-^");
    }
    if (line.Password && !line.Password->empty()) {
        arguments.insert(arguments.end(), {"-P", *line.Password});
    }
    arguments.push_back(PathArgument(line.Archive));
    for (const TListEntry& entry : entries) {
        arguments.push_back(InfoZipPattern(entry));
    }
    return arguments;
}

} // namespace kestra
