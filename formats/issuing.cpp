/*
 * Fills a code record from the administration program's request. Hands out drawn code names
 * through the CodeNameSource interface by forwarding to the generators in formats/secrets.
 */
#include "formats/issuing.h"

#include "formats/secrets.h"

namespace sentavo {

RightsSet DefaultIssueRights() {
  return kDefaultRights;
}

TCodeRecord BuildIssuedRecord(const IssueRequest& q, const DateTime& now,
                              const DateTimeFormats& formats) {
  // Each validity bound becomes two OLE dates: the day alone, a whole number, and the time of day
  // on 1899-12-30, OLE day zero, so 14:30 is stored as 0.604166...
  const auto dayOf = [](const DateTime& dt) { return DateTime{dt.year, dt.month, dt.day}; };
  const auto timeOf = [](const DateTime& dt) {
    return DateTime{1899, 12, 30, dt.hour, dt.minute, dt.second, dt.millisecond};
  };
  TCodeRecord r;
  r.rights = q.rights;
  r.reusable = q.reusable;
  r.active = true;
  r.secondsLeft = q.seconds;
  r.establishment = q.establishment;
  r.validFromDate = ToOleDate(dayOf(q.validFrom));
  r.validToDate = ToOleDate(dayOf(q.validTo));
  r.validFromTime = ToOleDate(timeOf(q.validFrom));
  r.validToTime = ToOleDate(timeOf(q.validTo));
  // One day earlier, as an OLE date counts in days.
  r.lastUse = ToOleDate(now) - 1.0;
  r.codeType = q.codeType;
  r.dailySeconds = q.seconds;
  r.reserved328.fill(1);
  r.loggedIn = false;
  r.validFromDateText = formats.ShortDate(q.validFrom);
  r.validFromTimeText = formats.LongTime(q.validFrom);
  r.validToDateText = formats.ShortDate(q.validTo);
  r.validToTimeText = formats.LongTime(q.validTo);
  r.created = ToOleDate(now);
  return r;
}

std::string DrawnCodeNames::SuggestedName() {
  return DrawSuggestedName();
}

std::string DrawnCodeNames::BatchName() {
  return DrawBatchName();
}

}  // namespace sentavo
