#pragma once
// Part names of the quotation and job-ticket content editors. The process and material rows of a
// part carry the part name, or the part name, a "-" and a suffix, and every reader finds a part's
// rows by the text before the first "-": so a part name never contains "-". The word list
// (bjmemo) offers every name given before in the part-name drop-down.
#include <QString>
#include <QStringList>

namespace partwords {

// The part a row key names: the text before the first "-", trimmed.
QString PartOfKey(const QString &rowKey);

// Why a typed part name cannot be used for a new, renamed or copied part, or empty when it can:
// empty, containing "-", or equal (trimmed) to one of the names the line already has.
QString NameRefusal(const QString &name, const QStringList &existingNames);

// The word list in name order.
QStringList Words();
// Adds the trimmed name once; a name already there, an empty one or one longer than the column
// changes nothing.
void Remember(const QString &name);
// Removes the trimmed name from the list.
void Forget(const QString &name);

} // namespace partwords
