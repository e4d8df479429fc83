/*
 * Reads and writes the catalogue table gxb, where the length of an id tells its level: two
 * characters for a group, four for an item, and longer ids beginning with those four for the rows
 * below it. New items go through server functions that hand back the id, while reading, changing
 * and deleting address rows directly. No transaction is opened here, so a caller that needs
 * several calls to stand together must hold one.
 */
#include "jobticket/Manu_FieldItems_Rules.h"
#include "platform/data/Connection.h"
#include <QStringList>

namespace jobticket {

namespace {
// Moves the result to its first row; no row gives an empty string, which the add and find
// functions pass on.
QString firstText(db::Result &r)
{
    return r.next() ? r.value(0).toString().trimmed() : QString();
}
} // namespace

QString JoinChoices(const QString &memoText)
{
    QString t = memoText;
    // Done before the split, or a carriage return would stay on the end of each choice.
    // "A\r\nB\r\n" ends as "A|B", and "A\n\nB" as "A||B".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A line break after the last choice ends that line; it does not start an empty choice.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n')).join(QLatin1Char('|'));
}

QString AddEditItem(db::Connection &con, const QString &group, const QString &caption, const QString &kind,
                    const QString &trailing)
{
    // The kind is the third argument here, but the fourth in SP_GZD_AddCombox, after the choices.
    auto r = con.exec(QStringLiteral("select SP_GZD_AddEdit(:g, :c, :k, :t)"), {{QStringLiteral("g"), group},
                                                                              {QStringLiteral("c"), caption},
                                                                              {QStringLiteral("k"), kind},
                                                                              {QStringLiteral("t"), trailing}});
    return firstText(r);
}

QString AddComboItem(db::Connection &con, const QString &group, const QString &caption, const QString &choices,
                     const QString &kind)
{
    auto r = con.exec(QStringLiteral("select SP_GZD_AddCombox(:g, :c, :ch, :k)"), {{QStringLiteral("g"), group},
                                                                                 {QStringLiteral("c"), caption},
                                                                                 {QStringLiteral("ch"), choices},
                                                                                 {QStringLiteral("k"), kind}});
    return firstText(r);
}

FieldItem ReadFieldItem(db::Connection &con, const QString &id)
{
    FieldItem f;
    // The values below are read by place, so this column order must match their indexes.
    auto r = con.exec(QStringLiteral("select fintPos, fstrgxid, fstrGxname, captionIsShow from gxb where fstrgxid = :id"),
                      {{QStringLiteral("id"), id}});
    if (r.next()) {
        f.found = true;
        f.position = r.value(0).toInt();
        f.id = r.value(1).toString().trimmed();
        f.caption = r.value(2).toString();
        // A null mark counts as a shown caption.
        f.captionHidden = !r.isNull(3) && r.value(3).toInt() != 0;
    }
    return f;
}

bool ModifyFieldItem(db::Connection &con, const QString &id, int position, const QString &caption, bool hideCaption)
{
    // Hidden is stored as -1, which ReadFieldItem takes back as true because it tests for anything
    // but 0. No matching row makes the count 0 and the result false.
    return con.execute(QStringLiteral("update gxb set fintPos = :pos, fstrGxname = :name, captionIsShow = :hide "
                                      "where fstrgxid = :id"),
                       {{QStringLiteral("pos"), position},
                        {QStringLiteral("name"), caption},
                        {QStringLiteral("hide"), hideCaption ? -1 : 0},
                        {QStringLiteral("id"), id.trimmed()}}) > 0;
}

int DeleteFieldItem(db::Connection &con, const QString &id)
{
    // Only a four-character item id: anything shorter would take a whole group with it.
    if (id.trimmed().size() != 4)
        return 0;
    // Id "0103" removes "0103" and "010301" but leaves "0104" and the group "01".
    return con.execute(QStringLiteral("delete from gxb where length(fstrgxid) >= 4 and substr(fstrgxid, 1, 4) = :id"),
                       {{QStringLiteral("id"), id.trimmed()}});
}

QString FindGroupId(db::Connection &con, const QString &name, const QString &kind)
{
    // Length 2 keeps items of the same name out, and the order makes the lowest id win when groups
    // share name and kind. Only the stored kind is trimmed, so the one passed in must carry no
    // padding.
    auto r = con.exec(QStringLiteral("select fstrgxid from gxb where fstrgxname = :n and trim(fstr1) = :k and "
                                     "length(fstrgxid) = 2 order by fstrgxid"),
                      {{QStringLiteral("n"), name}, {QStringLiteral("k"), kind}});
    return firstText(r);
}

} // namespace jobticket
