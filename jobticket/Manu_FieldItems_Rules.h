#pragma once
// The catalogue writes behind the job ticket panels' item commands: a new input box or drop-down
// for a process group (by the server, which numbers the item), an item read, changed or removed
// with its choices, and the group a rebuilt panel shows.
#include <QString>

namespace db {
class Connection;
}

namespace jobticket {

// The choices of a drop-down as the memo gives them: one per line, empty lines included (a
// break after the last line starts none), joined by "|".
QString JoinChoices(const QString &memoText);

// Adds an input box (caption, text right of the box) to the group of that name and kind; returns
// the new item's id.
QString AddEditItem(db::Connection &con, const QString &group, const QString &caption, const QString &kind,
                    const QString &trailing);
// Adds a drop-down with its "|"-joined choices; returns the new item's id.
QString AddComboItem(db::Connection &con, const QString &group, const QString &caption, const QString &choices,
                     const QString &kind);

struct FieldItem
{
    bool found = false;
    QString id;
    QString caption;
    int position = 0;
    bool captionHidden = false; // captionIsShow other than 0
};
FieldItem ReadFieldItem(db::Connection &con, const QString &id);
// Stores the item's position, caption and hide-caption mark; false when the item is gone.
bool ModifyFieldItem(db::Connection &con, const QString &id, int position, const QString &caption, bool hideCaption);
// Removes the item and its choices; the number of rows removed.
int DeleteFieldItem(db::Connection &con, const QString &id);

// The id of the group of that name and kind, empty when there is none.
QString FindGroupId(db::Connection &con, const QString &name, const QString &kind);

} // namespace jobticket
