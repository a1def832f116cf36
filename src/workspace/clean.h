#pragma once
// The one cleaning step every QSO record passes before it may enter the workspace.
#include <string_view>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

// A record's fields as read, viewed in the text they were read from: readers hand records to
// cleaning this way, so that no raw copy of a record is made only to be cleaned.
struct contactText {
  std::string_view Call, Band, Day, UTC, Mode, Prop, Grid, Station;
  contactText() = default;
  explicit contactText(const contact& c)
      : Call(c.Call), Band(c.Band), Day(c.Day), UTC(c.UTC), Mode(c.Mode), Prop(c.Prop), Grid(c.Grid),
        Station(c.Station) {}
  // Copies the fields as read into `out`, each field overwritten.
  void copyTo(contact& out) const {
    out.Call = Call;
    out.Band = Band;
    out.Day = Day;
    out.UTC = UTC;
    out.Mode = Mode;
    out.Prop = Prop;
    out.Grid = Grid;
    out.Station = Station;
  }
};

// Brings each field of a record as read into its stored form and judges it. The owner is the
// transmitting station's callsign, already normalised. The cleaned contact is in `value` even when
// `error` is set (its text then being the lower-case reason), but callers use it only without one.
Result<contact> cleanContact(const contactText& read, std::string_view owner);
// The same into `out`, each of whose fields is overwritten, so that a list can clean a record in its
// place; the error is the reason.
Error cleanContact(const contactText& read, std::string_view owner, contact& out);
// cleanContact in its two steps: the fields brought into their stored form, then judged (the error
// being the reason), for a caller with other work to do in between.
void buildContact(const contactText& read, std::string_view owner, contact& out);
Error judgeContact(const contact& c, std::string_view owner);
inline Result<contact> cleanContact(const contact& read, std::string_view owner) {
  return cleanContact(contactText(read), owner);
}

}  // namespace sky
