/*
 * Holds the logic that every FileAccess shares, whatever the platform. Error texts, a bounded read
 * loop and a whole-record read sit beside the two write protocols, AddToBatch and
 * ReplaceWholeFile. Both protocols run over step interfaces, so a platform supplies only the
 * single system calls while the order, the retries and the fallbacks live here. The default Append
 * and StartBatch of FileAccess are built only from a subclass's own IsFile, Read and Replace.
 */
#include "platform/file_access.h"

#include <algorithm>
#include <array>

namespace sentavo {

std::string IoErrorText(int code) {
  switch (code) {
    case io::kFileNotFound: return "File not found";
    case io::kPathNotFound: return "Invalid filename";
    case io::kTooManyOpenFiles: return "Too many open files";
    case io::kAccessDenied: return "File access denied";
    case io::kReadBeyondEnd: return "Read beyond end of file";
    case io::kDiskFull: return "Disk full";
    case io::kInvalidInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

ReadResult ReadToEnd(std::size_t expectedSize, std::size_t maxBytes, const ReadSome& read) {
  ReadResult r;
  // The buffer starts at the size seen at open, capped by the limit: a 10 KB file under a 64 MiB
  // limit takes 10 KB.
  r.bytes.resize(std::min(expectedSize, maxBytes));
  std::size_t done = 0;
  while (r.error == io::kOk) {
    if (done < r.bytes.size()) {
      const ReadStep step = read(r.bytes.data() + done, r.bytes.size() - done);
      r.error = step.error;
      // A count of 0 is the end of the file, so a file shorter than expected leaves done below the
      // buffer's size, and the final resize trims it.
      if (r.error != io::kOk || step.count == 0) break;
      done += std::min(step.count, r.bytes.size() - done);
      continue;
    }
    // Exactly at the limit nothing more is asked, so a read never exceeds maxBytes.
    if (done == maxBytes) break;
    // Whether there is more than expected is asked with a small buffer of its own, so that the
    // usual file, which has not changed since it was opened, needs no room beyond its size.
    std::array<std::uint8_t, 4096> probe;
    const ReadStep step = read(probe.data(), std::min(probe.size(), maxBytes - done));
    r.error = step.error;
    if (r.error != io::kOk || step.count == 0) break;
    const std::size_t count = std::min(step.count, probe.size());
    // Growth doubles, or at least holds this chunk plus room for another probe, always capped by
    // the limit: with done 10000 and count 4096, max(20000, 18192) gives 20000.
    r.bytes.resize(std::min(maxBytes, std::max(done * 2, done + count + probe.size())));
    std::copy_n(probe.begin(), count, r.bytes.begin() + static_cast<std::ptrdiff_t>(done));
    done += count;
  }
  // On any error the caller gets no partial bytes.
  r.bytes.resize(r.error == io::kOk ? done : 0);
  return r;
}

ReadResult ReadRecordFile(const FileAccess& files, const std::string& path, std::size_t size) {
  ReadResult r = files.Read(path, size);
  // A file cut short is an error, so a caller never sees part of a record.
  if (r.error == io::kOk && r.bytes.size() < size) {
    r.error = io::kReadBeyondEnd;
    r.bytes.clear();
  }
  return r;
}

namespace {

// Files in memory have no flush to wait for: a look and a replacement per file is the batch.
class ReplacingBatch final : public FileBatch {
 public:
  explicit ReplacingBatch(FileAccess& files) : files_(files) {}
  int Add(const std::string& path, std::span<const std::uint8_t> data) override {
    // A taken name returns kFileExists without writing; only a free one is replaced.
    return files_.IsFile(path) ? io::kFileExists : files_.Replace(path, data);
  }
  int Finish() override { return io::kOk; }

 private:
  FileAccess& files_;
};

}  // namespace

int FileAccess::Append(const std::string& path, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> whole;
  if (IsFile(path)) {
    // The existing content, read up to 64 MiB (64 << 20 bytes), is kept ahead of data, and the
    // whole is written back through Replace.
    ReadResult read = Read(path, 64u << 20);
    if (read.error != io::kOk) return read.error;
    whole = std::move(read.bytes);
  }
  whole.insert(whole.end(), data.begin(), data.end());
  return Replace(path, whole);
}

std::unique_ptr<FileBatch> FileAccess::StartBatch() {
  return std::make_unique<ReplacingBatch>(*this);
}

int AddToBatch(BatchSteps& steps, const std::string& target, std::span<const std::uint8_t> data) {
  // find_last_of returns npos for a bare name, and npos + 1 wraps to 0; for "a/b.dat" it gives 2,
  // splitting "a/" from "b.dat".
  const std::size_t name = target.find_last_of("\\/") + 1;  // 0 without a folder
  const std::string folder = steps.TemporaryFolder(target.substr(0, name));
  std::string temp;
  int error = io::kFileExists;
  // Only a taken temporary name is tried again, each time with a fresh suffix, up to five names.
  for (int attempt = 0; attempt < 5 && error == io::kFileExists; ++attempt) {
    temp = folder + target.substr(name) + ".~" + steps.UniqueSuffix() + ".tmp";
    error = steps.WriteTemporary(temp, data);
  }
  if (error != io::kOk) {
    // After five taken names the last one belongs to another writer, so it is left alone.
    if (error != io::kFileExists) steps.Discard(temp);  // a part-written file of our own
    return error;
  }
  error = steps.NameNew(temp, target);
  // A refused name, such as a taken target, removes the temporary file, so the target stays as it
  // was.
  if (error != io::kOk) steps.Discard(temp);
  return error;
}

int ReplaceWholeFile(ReplaceSteps& steps, const std::string& target,
                     std::span<const std::uint8_t> data) {
  std::string temp;
  int error = io::kFileExists;
  for (int attempt = 0; attempt < 5 && error == io::kFileExists; ++attempt) {
    temp = target + ".~" + steps.UniqueSuffix() + ".tmp";
    error = steps.WriteNewFile(temp, data);
  }
  // A refused create has touched nothing yet, so the target can be written in place directly.
  if (error == io::kAccessDenied) return steps.WriteInPlace(target, data);
  if (error != io::kOk) {
    if (error != io::kFileExists) steps.RemoveQuietly(temp);  // a part-written file of our own
    return error;
  }
  // A refused move drops the temporary file before falling back to writing the target in place.
  if (steps.MoveOver(temp, target) != io::kOk) {
    steps.RemoveQuietly(temp);
    return steps.WriteInPlace(target, data);
  }
  return io::kOk;
}

}  // namespace sentavo
