// What "save code" puts into a code record, and where new code names come from: shared by the
// administration program and the sentavo-codes tool, so that both issue the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "formats/code_record.h"
#include "platform/clock.h"
#include "platform/oledate.h"

namespace sentavo {

inline constexpr int kMinBudgetSeconds = 60;
inline constexpr int kMaxBudgetSeconds = 32767;

struct IssueRequest {
  RightsSet rights{};
  bool reusable = false;
  int seconds = 3600;
  std::string establishment;
  DateTime validFrom;  // the date picker's day and the time picker's time of day
  DateTime validTo;
  std::int32_t codeType = kCodeTypeOnce;
};

// The rights set the administration program starts with: only ctrlaltdel ticked.
RightsSet DefaultIssueRights();

// The record as saved at `now`: active, not in use, lastUse one day before now, bytes 328-334 set
// to 1, the four validity texts in `formats`. Every other byte zero.
TCodeRecord BuildIssuedRecord(const IssueRequest& request, const DateTime& now,
                              const DateTimeFormats& formats);

// Where new code names come from. The programs draw them from the system's cryptographic source
// (DrawnCodeNames), so that no printed name tells another; a test hands in names of its own.
class CodeNameSource {
 public:
  virtual ~CodeNameSource() = default;
  // "Navrhnout": 0 to 2147483646 in decimal, no leading zeros.
  virtual std::string SuggestedName() = 0;
  // A name of a batch or a voucher: 12 digits, the first not 0.
  virtual std::string BatchName() = 0;
};

class DrawnCodeNames final : public CodeNameSource {
 public:
  std::string SuggestedName() override;
  std::string BatchName() override;
};

}  // namespace sentavo
