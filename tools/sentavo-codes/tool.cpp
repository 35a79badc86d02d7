/*
 * Implements the sentavo-codes command line: RunSentavoCodes takes the command from the first
 * argument and parses the rest into Options, whose checks throw UsageError. show works out whether
 * a file is a code record, a config record, a codes list, a station status or a command, decodes
 * it and prints it as indented JSON. issue and vouchers use Issuer to check their options and
 * build one encoded code record, write it under one given name or as a generated batch, then
 * rewrite the optional codes list; vouchers also writes an HTML page of slips. config encodes a
 * settings record. Files, the clock, formats, name drawing and the path separator all come through
 * ToolEnv, and every failure ends in RunSentavoCodes as an exit code.
 */
#include "tool.h"

#include <charconv>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>

#include "formats/code_batch.h"
#include "formats/code_name.h"
#include "formats/code_record.h"
#include "formats/codes_list.h"
#include "formats/config_record.h"
#include "formats/cp1250.h"
#include "formats/defaults.h"
#include "formats/issuing.h"
#include "formats/station.h"
#include "formats/voucher_sheet.h"

namespace sentavo {
namespace {

// Exit codes from RunSentavoCodes: 1 for file errors and any exception other than UsageError, 2
// for a usage error.
constexpr int kExitOk = 0, kExitFile = 1, kExitUsage = 2;
// Read cap for a codes list, 256 shifted left by 20 bits (256 MiB); used both by show and by
// Issuer.
constexpr std::size_t kMaxListBytes = 256u << 20;

// Printed for help and after every usage error; the option names here must match the AllowOnly
// list of each command.
constexpr std::string_view kUsage =
    "usage: sentavo-codes show FILE [--as code|config|list|status|command]\n"
    "       sentavo-codes issue --share DIR (--name NAME | --count K) --seconds N\n"
    "                           --type once|daily [--reusable] [--establishment TEXT]\n"
    "                           [--from DATETIME] [--to DATETIME] [--rights NAME,...]\n"
    "                           [--list CODES_DAT]\n"
    "       sentavo-codes vouchers --html FILE --share DIR --count K --seconds N (and the\n"
    "                           other issue options): issues K codes and writes their printed\n"
    "                           slips, ten to an A4 page, as an HTML page\n"
    "       sentavo-codes config --out FILE [--server-path DIR] [--establishment TEXT]\n"
    "                            [--password TEXT] [--background FILE]\n"
    "DATETIME is YYYY-MM-DD[THH:MM[:SS]]; a date alone means 00:00:00 in --from and 23:59:59 in\n"
    "--to. Without --from the code is valid from now, without --to for one day from its start.\n"
    "--rights takes check-box names (noAccShorts, altEsc, ..., nowinkeys); default ctrlaltdel.\n"
    "show takes a .json file in stav\\ as a station's status, one in prikazy\\ as a command.\n"
    "config writes a Sentavo.cfg as the administration program saves its settings: the password\n"
    "(vamor unless given) as an Argon2id hash, the server path with a final backslash (default\n"
    "C:\\). show prints the stored password field as it is.\n";

// Thrown for anything the caller should correct; the message is printed as it is.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Wraps text in double quotes with no escaping, so an empty or space-padded value still shows up
// in an error message, e.g. an empty name prints as "".
std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Splits the words after the command into positional words and option pairs, both kept in argument
// order.
class Options {
 public:
  // Any word starting with -- other than --reusable takes the next word as its value, even when
  // that word also starts with --: [--seconds, --type] stores --type as the value of --seconds. A
  // repeated option throws, but --reusable may appear several times. Unknown names are only
  // refused later, by AllowOnly.
  Options(const std::vector<std::string>& args, std::size_t first) {
    for (std::size_t i = first; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (!a.starts_with("--")) {
        positional_.push_back(a);
      } else if (a == "--reusable") {
        values_.emplace_back(a, "");
      } else if (i + 1 < args.size()) {
        if (Has(a)) throw UsageError(a + " is given twice");
        values_.emplace_back(a, args[++i]);
      } else {
        // An option that is the last word has no value to take.
        throw UsageError(a + " needs a value");
      }
    }
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Returns a copy of the first stored value; for --reusable this is the empty string.
  std::optional<std::string> Get(std::string_view name) const {
    const std::string* v = Find(name);
    return v ? std::optional(*v) : std::nullopt;
  }
  // Throws a UsageError naming the option when it is absent, so callers can use the result without
  // a check.
  std::string Require(std::string_view name) const {
    const std::string* v = Find(name);
    if (!v) throw UsageError(std::string(name) + " is required");
    return *v;
  }
  const std::vector<std::string>& positional() const { return positional_; }
  // Checks only named options, never positional words, which each command checks itself; throws on
  // the first unknown name in argument order.
  void AllowOnly(std::initializer_list<std::string_view> names) const {
    for (const auto& [name, value] : values_) {
      bool known = false;
      for (std::string_view n : names) known = known || n == name;
      if (!known) throw UsageError("unknown option " + name);
    }
  }

 private:
  // Linear search returning the first match; the constructor refuses repeats of every option
  // except --reusable, so for those options the first match is the only one.
  const std::string* Find(std::string_view name) const {
    for (const auto& [n, v] : values_) {
      if (n == name) return &v;
    }
    return nullptr;
  }
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> positional_;
};

// Accepts only when the whole text is a decimal integer within [lo, hi]; an empty text, trailing
// characters or an out-of-range value all throw. E.g. "60s" stops at 's', so end differs from the
// end of the text and it fails; "+5" also fails, because from_chars takes no plus sign.
long long ParseInteger(const std::string& text, std::string_view what, long long lo, long long hi) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
    throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(lo) +
                     " to " + std::to_string(hi) + ", not " + Quoted(text));
  }
  return v;
}

// Refuses text holding a character that has no Windows-1250 form, naming the first such character,
// before the text reaches an encoded record.
void RequireEncodable(const std::string& text, std::string_view what) {
  if (const auto c = FirstUnencodable(text)) {
    throw UsageError(std::string(what) + " " + Quoted(text) + " holds " + CodePointName(*c) +
                     ", which the code files cannot store (Windows-1250)");
  }
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lowercases ASCII letters only and leaves every other byte as it is, including UTF-8 bytes; this
// is enough for the fixed ASCII names that Show compares.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// ---- show ----

using Json = nlohmann::ordered_json;

// Texts come from files a guest may have written: anything that is not UTF-8 is replaced, never
// passed on or thrown about.
void Print(std::ostream& out, const Json& j) {
  // Indents by two spaces and leaves non-ASCII characters unescaped (ensure_ascii false).
  out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

// A date as its local ISO text (null when it is none) with the raw double; JSON has no number for
// NaN and the infinities, which a damaged file may hold, so they are named as strings.
Json Date(double ole) {
  Json raw = std::isfinite(ole) ? Json(ole)
                                : Json(std::isnan(ole) ? "NaN"
                                       : ole > 0       ? "Infinity"
                                                       : "-Infinity");
  // The raw value is kept even when FromOleDate gives no date, so a damaged field can still be
  // read.
  const auto dt = FromOleDate(ole);
  return Json{{"local", dt ? Json(FormatIso(*dt)) : Json(nullptr)}, {"raw", std::move(raw)}};
}

// One key per entry of kAllRights, named by its check-box name, in kAllRights order, since
// ordered_json keeps insertion order.
Json Rights(const RightsSet& rights) {
  Json j = Json::object();
  for (const Right r : kAllRights) j[std::string(InfoOf(r).checkBox)] = rights[RightIndex(r)];
  return j;
}

// True when every byte is zero; for N == 0 the loop never runs, so the result is true.
template <std::size_t N>
bool AllZero(const std::array<std::uint8_t, N>& bytes) {
  for (auto b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

// Keys appear in the order they are set here; dates give both local text and the raw value. The
// reserved areas are reduced to all-zero flags, except bytes328to334, which is printed byte by
// byte.
Json CodeJson(const TCodeRecord& r) {
  Json j;
  j["kind"] = "code";
  j["rights"] = Rights(r.rights);
  j["reusable"] = r.reusable;
  j["active"] = r.active;
  j["secondsLeft"] = r.secondsLeft;
  j["establishment"] = r.establishment;
  j["validFromDate"] = Date(r.validFromDate);
  j["validToDate"] = Date(r.validToDate);
  j["validFromTime"] = Date(r.validFromTime);
  j["validToTime"] = Date(r.validToTime);
  j["lastUse"] = Date(r.lastUse);
  j["codeType"] = r.codeType;
  j["dailySeconds"] = r.dailySeconds;
  j["loggedIn"] = r.loggedIn;
  j["validFromDateText"] = r.validFromDateText;
  j["validFromTimeText"] = r.validFromTimeText;
  j["validToDateText"] = r.validToDateText;
  j["validToTimeText"] = r.validToTimeText;
  j["created"] = Date(r.created);
  Json reserved;
  reserved["bytes17to19AllZero"] = AllZero(r.reserved17);
  reserved["bytes328to334"] = Json(std::vector<int>(r.reserved328.begin(), r.reserved328.end()));
  reserved["bytes336to355AllZero"] = AllZero(r.reserved336);
  reserved["bytes868to2659AllZero"] = AllZero(r.reserved868);
  reserved["bytes3172to5719AllZero"] = AllZero(r.reserved3172);
  j["reserved"] = std::move(reserved);
  return j;
}

Json ConfigJson(const TConfigRecord& r) {
  Json j;
  j["kind"] = "config";
  j["asFrontApp"] = r.asFrontApp;
  j["rights"] = Rights(r.rights);
  // The stored password field is printed as it is, as the usage text says.
  j["adminPassword"] = r.adminPassword;
  j["establishment"] = r.establishment;
  j["serverPath"] = r.serverPath;
  j["backgroundFile"] = r.backgroundFile;
  return j;
}

// A station's status or an operator's command, as the programs read it: a file they would not
// take is refused here too, with the reason.
int ShowStationFile(const std::string& path, const std::string& kind, ToolEnv& env) {
  // Asks for one byte more than the station-file limit, as Show does for records, so a file longer
  // than the limit reads differently from one exactly at it.
  const ReadResult read = env.files.Read(path, kMaxStationFileBytes + 1);
  if (read.error != io::kOk) {
    env.err << "sentavo-codes: " << path << ": " << IoErrorText(read.error) << "\n";
    return kExitFile;
  }
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  // Show passes only status or command, so every value other than command takes the status branch
  // below.
  if (kind == "command") {
    const DecodedCommand d = DecodeCommand(text);
    if (!d.command) {
      env.err << "sentavo-codes: " << path << " is not a command: " << d.error << "\n";
      return kExitFile;
    }
    Json j;
    j["kind"] = "command";
    j["command"] = CommandName(*d.command);
    // Add-time commands also print their minutes and message commands their text; otherwise only
    // the command's name is printed.
    if (const auto* add = std::get_if<AddTimeCommand>(&*d.command)) j["minutes"] = add->minutes;
    if (const auto* m = std::get_if<MessageCommand>(&*d.command)) j["text"] = m->text;
    Print(env.out, j);
    return kExitOk;
  }
  const std::optional<StationStatus> s = DecodeStatus(text);
  if (!s) {
    env.err << "sentavo-codes: " << path << " is not a station's status\n";
    return kExitFile;
  }
  Json j;
  j["kind"] = "status";
  j["pc"] = s->pc;
  j["uid"] = s->uid;
  j["state"] = StateName(s->state);
  j["code"] = s->code;
  // A status without remaining seconds prints null, so the key is always present.
  j["secondsLeft"] = s->secondsLeft ? Json(*s->secondsLeft) : Json(nullptr);
  j["since"] = FormatLocalTime(s->since);
  j["updated"] = FormatLocalTime(s->updated);
  j["guarded"] = s->guarded;
  j["version"] = s->version;
  // lastCommand is printed only when the status holds one.
  if (s->lastCommand) {
    j["lastCommand"] = Json{{"command", s->lastCommand->command},
                            {"at", FormatLocalTime(s->lastCommand->at)},
                            {"result", s->lastCommand->result}};
  }
  Print(env.out, j);
  return kExitOk;
}

// Takes the kind from --as, otherwise from the file name, otherwise from the size, and prints the
// decoded file as JSON. Returns 0 on success and 1 when the file is missing, unreadable or of the
// wrong size; bad options throw UsageError.
int Show(const Options& opts, ToolEnv& env) {
  opts.AllowOnly({"--as"});
  if (opts.positional().size() != 1) throw UsageError("show takes one FILE");
  const std::string& path = opts.positional()[0];
  // A missing path, or one naming a folder, gives exit 1 with "no such file" instead of a usage
  // error.
  if (!env.files.IsFile(path)) {
    env.err << "sentavo-codes: " << path << ": no such file\n";
    return kExitFile;
  }
  std::string kind = opts.Get("--as").value_or("");
  if (!kind.empty() && kind != "code" && kind != "config" && kind != "list" && kind != "status" &&
      kind != "command") {
    throw UsageError("--as takes code, config, list, status or command");
  }
  // Compared in lowercase, so CODES.DAT or SENTAVO.CFG are recognised in any case; --as, when
  // given, takes precedence over the name.
  const std::string name = Lower(BaseName(path));
  if (kind.empty() && name == "codes.dat") kind = "list";
  if (kind.empty() && name == "sentavo.cfg") kind = "config";
  if (kind.empty() && name.ends_with(".json")) {
    // The folder part of the path with its final separator, lowercased; e.g.
    // C:\share\prikazy\a.json gives c:\share\prikazy\, so the file is a command, while a .json
    // file in any other folder is a status.
    const std::string folder = Lower(path.substr(0, path.size() - BaseName(path).size()));
    kind = folder.ends_with("prikazy\\") || folder.ends_with("prikazy/") ? "command" : "status";
  }
  if (kind == "status" || kind == "command") return ShowStationFile(path, kind, env);

  // One byte more than a record tells an over-long file from a whole one.
  const std::size_t want = kind == "list" ? kMaxListBytes : kCodeRecordSize + 1;
  const ReadResult read = env.files.Read(path, want);
  if (read.error != io::kOk) {
    env.err << "sentavo-codes: " << path << ": " << IoErrorText(read.error) << "\n";
    return kExitFile;
  }
  const std::size_t size = read.bytes.size();
  // With no --as and no known name, a file of exactly the config record size is a config and any
  // other file is a code; the size check below then refuses a code of the wrong length.
  if (kind.empty()) kind = size == kConfigRecordSize ? "config" : "code";

  if (kind == "list") {
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), size);
    Print(env.out, Json{{"kind", "list"}, {"codes", ParseCodesList(text)}});
    return kExitOk;
  }
  const std::size_t expected = kind == "code" ? kCodeRecordSize : kConfigRecordSize;
  // E.g. a code file one byte too long reads as kCodeRecordSize + 1 bytes, because the read stops
  // there, and is reported as "more than kCodeRecordSize"; a short file reports its real size.
  if (size != expected) {
    env.err << "sentavo-codes: " << path << " is not a whole " << kind << " record ("
            << (size > expected ? "more than " + std::to_string(expected) : std::to_string(size))
            << " bytes; a " << kind << " record has " << expected << ")\n";
    return kExitFile;
  }
  Print(env.out, kind == "code" ? CodeJson(*DecodeCodeRecord(read.bytes))
                                : ConfigJson(*DecodeConfigRecord(read.bytes)));
  return kExitOk;
}

// ---- issue ----

RightsSet ParseRights(const std::string& list) {
  // Starts empty, so --rights replaces the default set instead of adding to it, and --rights ""
  // gives no rights at all.
  RightsSet rights{};
  std::size_t start = 0;
  // Each comma-separated name sets one right; a trailing comma moves start to the end and ends the
  // loop without another name.
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    const std::optional<Right> right = RightNamed(name);
    if (!right) throw UsageError("unknown right " + Quoted(name) + " in --rights");
    rights[RightIndex(*right)] = true;
    start = end + 1;
  }
  return rights;
}

// A time given in the text is kept as it is, even in --to; only a bare date is moved to 23:59:59,
// and only when endOfDay is set.
DateTime ParseMoment(const std::string& text, std::string_view option, bool endOfDay) {
  const auto parsed = ParseIso(text);
  if (!parsed)
    throw UsageError(std::string(option) + " takes YYYY-MM-DD[THH:MM[:SS]], not " + Quoted(text));
  DateTime dt = parsed->value;
  if (!parsed->hasTime && endOfDay) dt.hour = 23, dt.minute = 59, dt.second = 59;
  return dt;
}

// Quotes a field only when it holds a comma, a quote or a line break, doubling inner quotes; e.g.
// ab"c becomes "ab""c".
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Checks the issue options and builds, once, the encoded record that every issued code shares, so
// names only decide where the same bytes are written. It also holds the codes list read at
// construction, adds new names to it, and writes it back in SaveList.
class Issuer {
 public:
  // Every option error is raised here, before any file is written. The record is built from one
  // reading of the clock, so every code of a batch has the same creation time and validity.
  Issuer(const Options& opts, ToolEnv& env) : env_(env) {
    share_ = opts.Require("--share");
    if (!env.files.IsFolder(share_))
      throw UsageError("shared folder " + Quoted(share_) + " does not exist");
    request_.seconds = static_cast<int>(
        ParseInteger(opts.Require("--seconds"), "--seconds", kMinBudgetSeconds, kMaxBudgetSeconds));
    const std::string type = opts.Require("--type");
    if (type != "once" && type != "daily") throw UsageError("--type takes once or daily");
    request_.codeType = type == "daily" ? kCodeTypeDaily : kCodeTypeOnce;
    request_.reusable = opts.Has("--reusable");
    request_.establishment = opts.Get("--establishment").value_or("");
    RequireEncodable(request_.establishment, "--establishment");
    request_.rights =
        opts.Has("--rights") ? ParseRights(*opts.Get("--rights")) : DefaultIssueRights();
    now_ = env.clock.LocalNow();
    // Without --from the code starts at the moment read above; without --to it ends one day after
    // its start, whether that start was given or not.
    request_.validFrom =
        opts.Has("--from") ? ParseMoment(*opts.Get("--from"), "--from", false) : now_;
    request_.validTo = opts.Has("--to") ? ParseMoment(*opts.Get("--to"), "--to", true)
                                        : AddDays(request_.validFrom, 1);
    // A --list path with no file yet starts an empty list, which SaveList then creates.
    listPath_ = opts.Get("--list");
    // Check the list before writing any code, so that a bad list leaves nothing half done.
    if (listPath_ && env.files.IsFile(*listPath_)) {
      const ReadResult read = env.files.Read(*listPath_, kMaxListBytes);
      if (read.error != io::kOk) {
        throw std::runtime_error("Cannot open file " + *listPath_ + " (" + IoErrorText(read.error) +
                                 ")");
      }
      list_ = ParseCodeNames(
          std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    }
    // Built once after the list check; Write and IssueBatch write these same bytes under every
    // name.
    record_ = BuildIssuedRecord(request_, now_, env.formats);
    bytes_ = EncodeCodeRecord(record_);
  }

  // Static, so Issue can check a --name before the Issuer reads the clock or the list.
  static void CheckName(const std::string& name) {
    if (!IsIssuableCodeName(name)) {
      throw UsageError(Quoted(name) +
                       " cannot be a code name: it is empty, holds \\ / : * ? \" < > | "
                       "or a control character, ends in a space or a point, or names a device");
    }
    RequireEncodable(name, "code name");
  }

  // Passes the platform separator and '/', the same two characters that Folder treats as a final
  // separator already present.
  std::string PathOf(const std::string& name) const {
    return CodeFilePath(share_, name, FolderJoin::SeparatorIfMissing,
                        std::string{env_.separator, '/'});
  }

  // Writes one code file with its own flushed replacement; true when it is new (and so belongs on
  // the list).
  bool Write(const std::string& name) {
    // existed is read before Replace, so a replaced code returns false and is not added to the
    // list a second time.
    const std::string path = PathOf(name);
    const bool existed = env_.files.IsFile(path);
    if (const int error = env_.files.Replace(path, bytes_)) {
      throw std::runtime_error(path + ": " + IoErrorText(error));
    }
    if (!existed) list_.push_back(name);
    return !existed;
  }

  // A code of a batch, written: it belongs on the list.
  void Listed(const std::string& name) { list_.push_back(name); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // The shared folder with its separator, for the listing of the files there.
  std::string Folder() const {
    std::string folder = share_;
    // Adds the platform separator unless the share already ends in it or in '/'; an empty share
    // becomes just the separator. E.g. "codes" on POSIX gives "codes/".
    if (folder.empty() || (folder.back() != env_.separator && folder.back() != '/'))
      folder += env_.separator;
    return folder;
  }

  // Does nothing without --list; otherwise rewrites the whole list, old names followed by those
  // added in this run, with one Replace.
  void SaveList() {
    if (!listPath_) return;
    const std::string text = SerializeCodesList(list_);
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size());
    if (env_.files.Replace(*listPath_, data) != io::kOk) {
      throw std::runtime_error("Cannot create file " + *listPath_);
    }
  }

  // A slip shows the name, the seconds asked for and the end of validity, given as the record's
  // stored date and time texts joined by a space.
  Voucher VoucherOf(const std::string& name) const {
    return Voucher{name, request_.seconds, record_.validToDateText + " " + record_.validToTimeText};
  }
  const std::string& establishment() const { return request_.establishment; }

  // Fields: name, seconds, start of validity, end of validity, then once or daily; within one run
  // only the name changes from line to line.
  std::string CsvLine(const std::string& name) const {
    return CsvField(name) + "," + std::to_string(request_.seconds) + "," +
           CsvField(record_.validFromDateText + " " + record_.validFromTimeText) + "," +
           CsvField(record_.validToDateText + " " + record_.validToTimeText) + "," +
           (request_.codeType == kCodeTypeDaily ? "daily" : "once");
  }

 private:
  // Held by reference, so the ToolEnv must outlive the Issuer.
  ToolEnv& env_;
  std::string share_;
  IssueRequest request_;
  DateTime now_;
  std::optional<std::string> listPath_;
  // Names read from --list at construction, then the names issued since, in that order.
  CodeNames list_;
  TCodeRecord record_;
  CodeRecordBytes bytes_{};
};

// `count` new codes with generated names, written as one batch; each name is told to `issued` as
// soon as its code is written, so that a batch cut off half-way still says which codes exist.
void IssueBatch(Issuer& issuer, long long count, ToolEnv& env,
                const std::function<void(const std::string&)>& issued) {
  // Gets the Issuer's Folder and PathOf, so a batch writes to the same places a single --name
  // write would. Listed runs before the caller's callback, so every name already printed is also
  // on the list to be saved.
  const auto failure = IssueNewCodes(
      env.files, issuer.Folder(), [&](const std::string& name) { return issuer.PathOf(name); },
      issuer.bytes(), count, env.names,
      [&](const std::string& name) {
        issuer.Listed(name);
        issued(name);
      });
  // A failure throws before the callers reach SaveList, so the list file keeps its old content
  // while the codes already written stay on disk and their lines are already printed.
  if (!failure) return;
  // Every code on disk before the list names them.
  if (failure->path.empty())
    throw std::runtime_error("putting the codes on disk: " + IoErrorText(failure->error));
  throw std::runtime_error(failure->path + ": " + IoErrorText(failure->error));
}

int Issue(const Options& opts, ToolEnv& env) {
  opts.AllowOnly({"--share", "--name", "--count", "--seconds", "--type", "--reusable",
                  "--establishment", "--from", "--to", "--rights", "--list"});
  if (!opts.positional().empty()) throw UsageError("unexpected " + Quoted(opts.positional()[0]));
  // Comparing the two Has results rejects both options together as well as neither.
  if (opts.Has("--name") == opts.Has("--count")) throw UsageError("give either --name or --count");
  std::optional<std::string> name = opts.Get("--name");
  if (name) Issuer::CheckName(*name);
  // count stays 0 with --name and is not used on that path.
  const long long count =
      opts.Has("--count") ? ParseInteger(*opts.Get("--count"), "--count", 1, 1000000) : 0;
  Issuer issuer(opts, env);

  // A replaced code is already on the list, so SaveList runs only when the code is new.
  if (name) {
    const bool created = issuer.Write(*name);
    env.out << (created ? "created " : "replaced ") << issuer.PathOf(*name) << "\n";
    if (created) issuer.SaveList();
    return kExitOk;
  }
  IssueBatch(issuer, count, env,
             [&](const std::string& issued) { env.out << issuer.CsvLine(issued) << "\n"; });
  issuer.SaveList();
  return kExitOk;
}

// ---- vouchers ----

// Issues as `issue --count` does and writes the printed slips of those codes as an HTML page.
int Vouchers(const Options& opts, ToolEnv& env) {
  opts.AllowOnly({"--html", "--share", "--count", "--seconds", "--type", "--reusable",
                  "--establishment", "--from", "--to", "--rights", "--list"});
  if (!opts.positional().empty()) throw UsageError("unexpected " + Quoted(opts.positional()[0]));
  const std::string html = opts.Require("--html");
  // At most 10000 codes here, where issue --count allows up to 1000000.
  const long long count = ParseInteger(opts.Require("--count"), "--count", 1, 10000);
  Issuer issuer(opts, env);
  // Slips are added in the same callback that prints the CSV lines, so the page and the output
  // list codes in the order they were written.
  VoucherSheet sheet{issuer.establishment(), {}};
  IssueBatch(issuer, count, env, [&](const std::string& issued) {
    sheet.vouchers.push_back(issuer.VoucherOf(issued));
    env.out << issuer.CsvLine(issued) << "\n";
  });
  // The list is saved before the page is written, so a failure writing the HTML leaves the codes
  // issued and listed, as its message says.
  issuer.SaveList();
  const std::string page = VoucherSheetHtml(sheet);
  if (const int error = env.files.Replace(
          html, std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()))) {
    throw std::runtime_error(html + ": " + IoErrorText(error) + " (the codes were issued)");
  }
  return kExitOk;
}

// ---- config ----

int Config(const Options& opts, ToolEnv& env) {
  opts.AllowOnly({"--out", "--server-path", "--establishment", "--password", "--background"});
  if (!opts.positional().empty()) throw UsageError("unexpected " + Quoted(opts.positional()[0]));
  const std::string out = opts.Require("--out");
  // Fields not set below keep the values TConfigRecord starts with.
  TConfigRecord record;
  // The switches the administration program always saves: asFrontApp and ctrlaltdel.
  record.asFrontApp = kDefaultSwitches[kAsFrontAppSwitch];
  record.rights = RightsOf(kDefaultSwitches);
  // Without --password the default password is used; an explicitly empty --password reaches the
  // check below and is refused.
  const std::string password = opts.Get("--password").value_or(std::string(kDefaultPassword));
  // Neither program saves an empty password: it would let an empty entry in.
  if (password.empty()) throw UsageError("--password must not be empty");
  record.establishment = opts.Get("--establishment").value_or("");
  // Without --server-path the path is C:\, and WithTrailingBackslash gives every path the final
  // backslash the usage text promises.
  record.serverPath = WithTrailingBackslash(opts.Get("--server-path").value_or("C:\\"));
  record.backgroundFile = opts.Get("--background").value_or("");
  // The checks run after defaults are filled in, so default values are checked as well.
  RequireEncodable(password, "--password");
  RequireEncodable(record.establishment, "--establishment");
  RequireEncodable(record.serverPath, "--server-path");
  RequireEncodable(record.backgroundFile, "--background");
  record.adminPassword = AdminPasswordField(password, /*typed=*/true);
  const ConfigRecordBytes bytes = EncodeConfigRecord(record);
  // A non-zero result from Replace is an error code; it is turned into text after the output path.
  if (const int error = env.files.Replace(out, bytes))
    throw std::runtime_error(out + ": " + IoErrorText(error));
  env.out << "written " << out << "\n";
  return kExitOk;
}

}  // namespace

// Returns 0 on success, 2 after a UsageError with the usage text printed, and 1 after any other
// exception, with only its message.
int RunSentavoCodes(const std::vector<std::string>& args, ToolEnv& env) {
  try {
    if (args.empty()) throw UsageError("no command given");
    // Help is checked before Options is built, so help with any further words still just prints
    // the usage; a help word after a command is parsed as an ordinary argument.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
      env.out << kUsage;
      return kExitOk;
    }
    // Options is built before the command word is checked, so e.g. "foo --x" reports "--x needs a
    // value" and never reaches "unknown command".
    const Options opts(args, 1);
    if (args[0] == "show") return Show(opts, env);
    if (args[0] == "issue") return Issue(opts, env);
    if (args[0] == "config") return Config(opts, env);
    if (args[0] == "vouchers") return Vouchers(opts, env);
    throw UsageError("unknown command " + Quoted(args[0]));
  } catch (const UsageError& e) {
    env.err << "sentavo-codes: " << e.what() << "\n" << kUsage;
    return kExitUsage;
  } catch (const std::exception& e) {
    // Failed reads and writes end here, so no usage text follows them.
    env.err << "sentavo-codes: " << e.what() << "\n";
    return kExitFile;
  }
}

}  // namespace sentavo
