#pragma once
// The simple edition's own pictures (banner strips, picture buttons of the navigation page) and
// the clickable picture and link widgets that show them.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class QAction;

namespace simart {

// Pictograms of the work-flow steps and banner buttons.
enum class Glyph { Customer, Ticket, Plan, Truck, List, Outsource, Issue, ReceiveGoods, ProductIn, Stock, Order,
                   Settings, Keyboard, Help, Exit, Logo };

// A square picture: a rounded tile in colour with the pictogram in white.
QImage tile(Glyph glyph, const QColor &colour, int size);
// The top banner's background: gradient, title and edition name.
QImage banner(const QSize &size);
// The second strip's background.
QImage strip(const QSize &size, const QColor &base);

// A picture that acts as a button (the system's clickable images). It can follow an action:
// enabled like it, with its tooltip, and triggering it on click.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    explicit PictureButton(const QString &name, QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    QImage picture() const { return m_picture; }
    // Text drawn under the picture (or on it when the picture has no room below).
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setCaptionColor(const QColor &c);
    // Follows the action's enabled state and tooltip; the click itself stays with the owner.
    void follow(QAction *action);

    QSize sizeHint() const override;

public slots:
    // A click as the user makes it: nothing while disabled.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void syncWithAction();
    QImage m_picture;
    QString m_caption;
    QColor m_captionColor{0x20, 0x30, 0x50};
    QPointer<QAction> m_action;
    bool m_hover = false;
    bool m_down = false;
};

// An underlined text that acts as a link.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString &name, const QString &text, QWidget *parent = nullptr);
    void follow(QAction *action);

public slots:
    void click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncWithAction();
    void restyle();
    QPointer<QAction> m_action;
};

} // namespace simart
