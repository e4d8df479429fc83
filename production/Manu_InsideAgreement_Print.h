#pragma once
// The printed internal cooperation note: the fixed template XZD.rmf over the current note,
// shown in the preview (from which it prints or is saved).
namespace db {
class DataSet;
}

namespace xzd {
// The template's dataset "Master" is the note's current row; the company heading and logo go into
// its objects "RptTitle" and "titleicon". A missing template is reported and nothing is shown.
void PreviewNote(db::DataSet &notes);
} // namespace xzd
