/*
 * Runs one subcommand, from its arguments to an exit status. Main picks the command, Parse fills a
 * CommandLine under that command's mask of allowed options, and the command then reads, converts
 * and saves through the other modules. Results go to one stream and diagnostics to the other, so
 * exported CSV can be piped without messages mixed in. Commands hand their status back up the call
 * chain instead of ending the process. An existing target is checked before any input is read, and
 * saving comes last.
 */
#include "tools/sfdtool/commands.h"

#include "tools/sfdtool/collection_check.h"
#include "tools/sfdtool/collection_file.h"
#include "tools/sfdtool/collection_save.h"
#include "tools/sfdtool/csv_export.h"
#include "tools/sfdtool/csv_import.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sfdtool {

namespace {

// So many lines of one kind are shown; a file gone wrong throughout says so after them.
const size_t kShownMessages = 20;

const char kOverview[] =
    "Usage: sfdtool COMMAND [OPTIONS]\n"
    "Moves a Sonafile collection (.SFD) to and from CSV, and checks collection files.\n"
    "\n"
    "Commands:\n"
    "  export COLLECTION.SFD [-o FILE.csv]   the records as CSV (UTF-8)\n"
    "  import FILE.csv -o COLLECTION.SFD      a CSV file as a collection\n"
    "  check COLLECTION.SFD                   whether Sonafile will load the file\n"
    "\n"
    "'sfdtool COMMAND --help' tells more about each. Exit status: 0 done (for check: the file is\n"
    "clean), 1 failed or found a problem (nothing is written), 2 the command line was wrong.\n";

const char kExportHelp[] =
    "Usage: sfdtool export COLLECTION.SFD [-o FILE.csv] [--force]\n"
    "Writes the records as CSV (RFC 4180, UTF-8, CRLF line ends): a header row with the eight\n"
    "field names (Artist, Title, Label, Class, Format, Sort Name, Year, Keywords), then one row\n"
    "per record in the collection's order.\n"
    "\n"
    "  -o, --output FILE   write to FILE instead of the standard output\n"
    "  --force             replace FILE when it exists\n"
    "  -h, --help          show this text\n";

// The limits in the help texts are typed out, here 1000 and in the check text 256 and 1000, while
// the code uses RECORD_LIMIT and RECORD_SIZE. A change to those constants has to be carried over
// to the texts by hand.
const char kImportHelp[] =
    "Usage: sfdtool import FILE.csv -o COLLECTION.SFD [OPTIONS]\n"
    "Reads a CSV file (UTF-8; '-' reads the standard input) and writes its rows as a collection.\n"
    "The first row names the columns, in any order and case: Artist (Performer, Band), Title\n"
    "(Album), Label (Publisher), Class (Genre, Style), Format (Media), Sort Name (Sort), Year\n"
    "(Released, Date: the first four digits of a date), Keywords (Notes, Tags, Comments).\n"
    "Other columns are left out. An online catalogue's export (its Artist, Title, Label, Format\n"
    "and Released columns) is read the same way.\n"
    "\n"
    "A character Windows-1252 cannot store, a field longer than its width, more than 1000\n"
    "records or a malformed row is an error naming the line and column, and nothing is written.\n"
    "\n"
    "  -o, --output FILE   the collection to write (required)\n"
    "  --force             replace FILE when it exists\n"
    "  --append            add the records to FILE (made when missing), within 1000 in all\n"
    "  --truncate          cut over-long fields and stop at the record limit, with warnings\n"
    "  --replace           write characters a collection cannot store as '?', with warnings\n"
    "  --delimiter C       the column separator: ',' (the default), ';' or tab\n"
    "  -h, --help          show this text\n";

const char kCheckHelp[] =
    "Usage: sfdtool check COLLECTION.SFD\n"
    "Tells whether Sonafile will load the file, and why not (its size must be a whole number of\n"
    "256-byte records, at most 1000), and lists the records with fields that lack their\n"
    "terminating zero or hold control characters (line breaks, tabs and the like).\n"
    "Exit status 0 only for a clean file.\n"
    "\n"
    "  -h, --help          show this text\n";

// What Parse gathered for one command. Fields for options the command does not allow keep their
// defaults, because Parse rejects those options. When an option with a value is repeated, the last
// value wins. After a successful Parse, output is non-empty whenever has_output is true.
struct CommandLine {
  std::vector<std::string> positional;
  std::string output;
  bool has_output = false;
  bool force = false;
  bool append = false;
  bool truncate = false;
  bool replace = false;
  bool help = false;
  char delimiter = ',';
};

// Each value is one bit, so a command ORs together what it accepts. Export passes 1 | 2 = 3, and
// Parse refuses --append (4) there because 3 & 4 is 0. Help has no bit, since each command takes
// it.
enum Option { OPT_OUTPUT = 1, OPT_FORCE = 2, OPT_APPEND = 4, OPT_TRUNCATE = 8, OPT_REPLACE = 16, OPT_DELIMITER = 32 };

// Borrows the two streams for one run and closes neither, so they must outlive the object.
class Tool {
 public:
  Tool(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  // The hint depends on how far the command line was understood: an empty command gives "Try
  // 'sfdtool --help'.", while "import" gives "Try 'sfdtool import --help'."
  int Usage(const std::string& command, const std::string& problem) {
    std::fprintf(err_, "sfdtool: %s\n", problem.c_str());
    std::fprintf(err_, "Try 'sfdtool %s--help'.\n", command.empty() ? "" : (command + " ").c_str());
    return EXIT_USAGE;
  }

  // This prints and gives back a status but stops nothing; the caller has to return the value at
  // once.
  int Fail(const std::string& problem) {
    std::fprintf(err_, "sfdtool: %s\n", problem.c_str());
    return EXIT_FAILED;
  }

  void Note(const std::string& text) { std::fprintf(err_, "sfdtool: %s\n", text.c_str()); }

  // Reads the options a command allows; returns false (having said why) on anything else.
  bool Parse(const std::string& command, int allowed, int argc, char** argv, CommandLine* line, int* status) {
    bool options_end = false;
    // Entries 0 and 1 are the program's name and the command, so the options start at 2.
    for (int i = 2; i < argc; ++i) {
      std::string arg = argv[i];
      // A lone "-" is positional because import takes it as the standard input. After "--" every
      // argument is positional, which lets a file name begin with a dash.
      if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
        line->positional.push_back(arg);
        continue;
      }
      if (arg == "--") {
        options_end = true;
        continue;
      }
      std::string value;
      bool has_value = false;
      size_t equals = arg.find('=');
      // The split is at the first equals sign, so "--output=a=b.csv" gives the value "a=b.csv".
      // Short options are not split: "-o=x" is looked up whole and refused as unknown.
      if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
        value = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
        has_value = true;
      }
      // Uses the value after the equals sign if there was one, otherwise the next argument, moving
      // i past it so the loop does not parse it again. That argument is taken even when it begins
      // with a dash. False means the command line ended first.
      const auto take_value = [&](std::string* into) {
        if (has_value) {
          *into = value;
          return true;
        }
        if (i + 1 >= argc) return false;
        *into = argv[++i];
        return true;
      };
      // Parsing goes on after a help request, so a bad option later on the line still ends in a
      // usage error instead of the help text.
      if (arg == "-h" || arg == "--help") {
        line->help = true;
      } else if ((allowed & OPT_OUTPUT) && (arg == "-o" || arg == "--output")) {
        if (!take_value(&line->output) || line->output.empty()) {
          *status = Usage(command, "'" + arg + "' needs a file name");
          return false;
        }
        line->has_output = true;
        continue;
      } else if ((allowed & OPT_DELIMITER) && arg == "--delimiter") {
        std::string name;
        if (!take_value(&name)) {
          *status = Usage(command, "'--delimiter' needs a character");
          return false;
        }
        // A tab may be given as the word, as a backslash and a t, or as the character itself. The
        // size counts bytes, so a character outside ASCII, which takes at least two bytes in
        // UTF-8, is refused. The quote and the line ends are refused because CSV gives them a
        // meaning of their own.
        if (name == "tab" || name == "\\t" || name == "\t")
          line->delimiter = '\t';
        else if (name.size() == 1 && name != "\"" && name != "\r" && name != "\n")
          line->delimiter = name[0];
        else {
          *status = Usage(command, "the delimiter must be one character (or 'tab'), not '" + name + "'");
          return false;
        }
        continue;
      } else if ((allowed & OPT_FORCE) && arg == "--force") {
        line->force = true;
      } else if ((allowed & OPT_APPEND) && arg == "--append") {
        line->append = true;
      } else if ((allowed & OPT_TRUNCATE) && arg == "--truncate") {
        line->truncate = true;
      } else if ((allowed & OPT_REPLACE) && arg == "--replace") {
        line->replace = true;
      } else {
        *status = Usage(command, "unknown option '" + arg + "' for " + command);
        return false;
      }
      // Options that take a value have already left through continue, so this catches the likes of
      // "--force=yes".
      if (has_value) {
        *status = Usage(command, "'" + arg + "' takes no value");
        return false;
      }
    }
    return true;
  }

  // The whole CSV text is built in memory before anything is written, so a source that cannot be
  // read or is refused leaves the output file untouched.
  int Export(int argc, char** argv) {
    CommandLine line;
    int status = EXIT_USAGE;
    if (!Parse("export", OPT_OUTPUT | OPT_FORCE, argc, argv, &line, &status)) return status;
    if (line.help) return Help(kExportHelp);
    if (line.positional.size() != 1)
      return Usage("export",
                   line.positional.empty() ? "export needs the collection to read" : "export reads one collection");
    const std::string& source = line.positional[0];
    if (line.has_output && PathExists(line.output) && !line.force)
      return Fail("'" + line.output + "' exists; --force replaces it");
    CollectionRead read = ReadCollection(source);
    if (!read.opened) return Fail(read.error);
    if (read.verdict != DB_SIZE_OK) return Fail("'" + source + "' is no collection Sonafile will load: " + read.error);
    std::vector<std::string> notes;
    std::string csv = CollectionToCsv(read.records.data(), read.records.size(), &notes);
    for (const auto& note : notes) std::fprintf(err_, "%s: warning: %s\n", source.c_str(), note.c_str());
    if (line.has_output) {
      std::string error;
      if (!SaveBytes(line.output, csv, &error)) return Fail(error);
      Note("exported " + Records(read.records.size()) + " to '" + line.output + "'");
      return EXIT_DONE;
    }
    // A successful fwrite may only have filled the stream's buffer. The flush brings out a late
    // failure, such as a full disk, before success is reported.
    if (std::fwrite(csv.data(), 1, csv.size(), out_) != csv.size() || std::fflush(out_) != 0)
      return Fail(std::string("cannot write the standard output: ") + std::strerror(errno));
    return EXIT_DONE;
  }

  // Loads the target's records when appending, parses the CSV in blocks, and saves the combined
  // list only when no error was found. With --append, a missing target is created.
  int Import(int argc, char** argv) {
    CommandLine line;
    int status = EXIT_USAGE;
    const int allowed = OPT_OUTPUT | OPT_FORCE | OPT_APPEND | OPT_TRUNCATE | OPT_REPLACE | OPT_DELIMITER;
    if (!Parse("import", allowed, argc, argv, &line, &status)) return status;
    if (line.help) return Help(kImportHelp);
    if (line.positional.size() != 1)
      return Usage("import",
                   line.positional.empty() ? "import needs the CSV file to read" : "import reads one CSV file");
    if (!line.has_output) return Usage("import", "import needs '-o COLLECTION.SFD', the file to write");
    if (line.append && line.force)
      return Usage("import", "--append adds to the file and --force replaces it: choose one");
    const std::string& source = line.positional[0];
    const std::string& target = line.output;

    std::vector<MusicRecord> records;
    bool exists = PathExists(target);
    if (exists && !line.append && !line.force)
      return Fail("'" + target + "' exists; --force replaces it, --append adds to it");
    // The old records must be loaded before parsing starts: their number goes into
    // options.existing, which tells the importer how many records the collection already has.
    if (exists && line.append) {
      CollectionRead read = ReadCollection(target);
      if (!read.opened) return Fail(read.error);
      if (read.verdict != DB_SIZE_OK) return Fail("cannot add to '" + target + "': " + read.error);
      records = std::move(read.records);
    }

    std::FILE* in = stdin;
    std::string shown = source == "-" ? "standard input" : source;
    if (source != "-") {
      // Some systems let fopen open a folder and fail only at the first read, so testing
      // beforehand gives a clearer message. A failing stat is passed over here, leaving fopen to
      // report the reason.
      struct stat info;
      if (stat(source.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Fail("'" + source + "' is a folder, not a CSV file");
      in = std::fopen(source.c_str(), "rb");
      if (!in) return Fail("cannot open '" + source + "': " + std::strerror(errno));
    }
    ImportOptions options;
    options.delimiter = line.delimiter;
    options.truncate = line.truncate;
    options.replace = line.replace;
    options.existing = records.size();
    CsvImport import(options);
    std::vector<char> buffer(1 << 16);
    bool read_failed = false;
    // A block shorter than the buffer marks the end of input or a read error, and ferror tells
    // which. With the 65536-byte buffer, a file of 100000 bytes arrives as 65536 and then 34464
    // bytes; one of exactly 65536 bytes needs a second fread, which returns 0.
    for (;;) {
      size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
      // When Feed returns false, reading stops with read_failed still false, so Finish runs and
      // its diagnostics are shown.
      if (n > 0 && !import.Feed(buffer.data(), n)) break;
      if (n < buffer.size()) {
        read_failed = std::ferror(in) != 0;
        break;
      }
    }
    // Saved now because fclose may change errno before the message is built.
    int read_errno = errno;
    if (in != stdin) std::fclose(in);
    if (read_failed) return Fail("cannot read '" + shown + "': " + std::strerror(read_errno));
    ImportResult result = import.Finish();

    if (result.catalogue && result.errors.empty())
      Note(shown +
           ": read as an online catalogue's export (Artist, Title, Label, Format; the "
           "Year from Released)");
    Show(shown, "warning", result.warnings);
    Show(shown, "error", result.errors);
    // Warnings alone let the import go on; a single error stops it here, before the target is
    // touched.
    if (!result.errors.empty()) return Fail("nothing written to '" + target + "'");

    size_t added = result.records.size();
    // New rows follow the old ones, so appending keeps the existing order. With 3 old and 2 new
    // records, the note below says that 2 were added and the file now holds 5.
    records.insert(records.end(), result.records.begin(), result.records.end());
    std::string error;
    if (!SaveCollection(target, records, &error)) return Fail(error + "; nothing written");
    // Appending to a missing target is reported as an import, since there was nothing to add to.
    if (line.append && exists)
      Note("added " + Records(added) + " to '" + target + "', which now holds " + std::to_string(records.size()));
    else
      Note("imported " + Records(added) + " into '" + target + "'");
    return EXIT_DONE;
  }

  // Findings go to the output stream, a refused size included, because they are the answer asked
  // for. A bad command line or a file that cannot be read is reported on the error stream. Damaged
  // fields give EXIT_FAILED even though the collection loads, so a script can rely on the status
  // alone.
  int Check(int argc, char** argv) {
    CommandLine line;
    int status = EXIT_USAGE;
    if (!Parse("check", 0, argc, argv, &line, &status)) return status;
    if (line.help) return Help(kCheckHelp);
    if (line.positional.size() != 1)
      return Usage("check",
                   line.positional.empty() ? "check needs the collection to look at" : "check looks at one collection");
    const std::string& source = line.positional[0];
    CollectionRead read = ReadCollection(source);
    if (!read.opened) return Fail(read.error);
    if (read.verdict != DB_SIZE_OK) {
      std::fprintf(out_, "%s: Sonafile will not load it: %s\n", source.c_str(), read.error.c_str());
      return EXIT_FAILED;
    }
    std::vector<RecordProblem> problems = FindRecordProblems(read.records.data(), read.records.size());
    size_t shown = 0;
    size_t damaged = 0;
    size_t last = 0;
    for (const auto& problem : problems) {
      // FindRecordProblems goes through the records in order, so problems of one record are
      // neighbours and comparing with the previous number counts each record once. Problems in
      // records 4, 4 and 7 make damaged 2. Starting last at 0 is sound because records count from
      // 1.
      if (problem.record != last) damaged++;
      last = problem.record;
      // The increment happens for every problem, printed or not, so after the loop shown is the
      // total. With 53 problems, 50 are printed and the line below reports 3 more.
      if (shown++ < 50)
        std::fprintf(out_, "%s: %s\n", source.c_str(), DescribeProblem(read.records.data(), problem).c_str());
    }
    if (shown > 50) std::fprintf(out_, "%s: ... and %zu more\n", source.c_str(), shown - 50);
    std::string summary = Records(read.records.size()) + "; Sonafile will load it";
    if (problems.empty())
      summary += "; no damaged fields";
    else
      summary +=
          ", but " + std::to_string(damaged) + (damaged == 1 ? " record has" : " records have") + " damaged fields";
    std::fprintf(out_, "%s: %s\n", source.c_str(), summary.c_str());
    return problems.empty() ? EXIT_DONE : EXIT_FAILED;
  }

  int Help(const char* text) {
    std::fputs(text, out_);
    return EXIT_DONE;
  }

  // The command has to be the first argument: "sfdtool --force export" ends as an unknown command,
  // because options are parsed only after one is chosen.
  int Main(int argc, char** argv) {
    if (argc < 2) return Usage("", "a command is needed: export, import or check");
    std::string command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
      // "help export" prints the same text as "export --help". Arguments after the topic are
      // ignored.
      if (command == "help" && argc > 2) {
        std::string topic = argv[2];
        if (topic == "export") return Help(kExportHelp);
        if (topic == "import") return Help(kImportHelp);
        if (topic == "check") return Help(kCheckHelp);
        return Usage("", "no command '" + topic + "'");
      }
      return Help(kOverview);
    }
    if (command == "export") return Export(argc, argv);
    if (command == "import") return Import(argc, argv);
    if (command == "check") return Check(argc, argv);
    return Usage("", "unknown command '" + command + "'");
  }

 private:
  // Gives "1 record", but "0 records" and "2 records".
  static std::string Records(size_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

  // Prints the first messages and then counts the rest: of 23 errors, 20 are shown, followed by
  // "... and 3 more errors". The format adds the final s, so kind must be a singular word.
  void Show(const std::string& source, const char* kind, const std::vector<Diagnostic>& list) {
    for (size_t k = 0; k < list.size() && k < kShownMessages; ++k)
      std::fprintf(err_, "%s\n", FormatDiagnostic(source, kind, list[k]).c_str());
    if (list.size() > kShownMessages)
      std::fprintf(err_, "%s: ... and %zu more %ss\n", source.c_str(), list.size() - kShownMessages, kind);
  }

  // Receives what was asked for: CSV, help texts and the findings of a check.
  std::FILE* out_;
  // Receives errors, warnings and notes on what was done.
  std::FILE* err_;
};

}  // namespace

// The Tool is a temporary that lasts for this one call, so it carries nothing over to another run.
int Run(int argc, char** argv, std::FILE* out, std::FILE* err) { return Tool(out, err).Main(argc, argv); }

}  // namespace sfdtool
