#pragma once
// The on-screen preview of a report: zoom, page navigation, open a saved report, find, page
// setup, print, save, export (spreadsheet among the formats) and a design button. Printing and designing are offered only when allowed.
#include "platform/report/Report.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace rpt {

class PageView;

class TReportPreviewFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TReportPreviewFrm(Report *report, QWidget *parent = nullptr);
    ~TReportPreviewFrm() override;

    QComboBox *ZoomCmb = nullptr;
    QToolButton *FirstBtn = nullptr, *PriorBtn = nullptr, *NextBtn = nullptr, *LastBtn = nullptr;
    QLabel *PageLbl = nullptr;
    QToolButton *LoadBtn = nullptr, *FindBtn = nullptr, *PageSetupBtn = nullptr, *PrintBtn = nullptr,
                *SaveBtn = nullptr, *ExportBtn = nullptr, *DesignBtn = nullptr, *ExitBtn = nullptr;

    void setAllowPrint(bool on);
    void setAllowDesign(bool on);
    bool allowPrint() const { return m_allowPrint; }
    // The two button sets: every button, or only the zoom and the design button (a bill that
    // may not be printed yet; printing and saving are then refused as well).
    void setZoomAndDesignOnly(bool on);
    bool zoomAndDesignOnly() const { return m_zoomDesignOnly; }
    // The printer used by the print button; empty or "0" means the default printer.
    void setPrinterName(const QString &name) { m_printerName = name; }
    // Opens the designer on the report's template; returns true when the template changed.
    void setDesignHandler(std::function<bool(Report &)> h);
    // Where failures are reported (the program's error box).
    void setErrorHandler(std::function<void(const QString &)> h) { m_error = std::move(h); }

    // Lays the report out again (after a change of template or data).
    void refresh();
    const PreparedReport &prepared() const { return m_prepared; }
    int pageCount() const { return int(m_prepared.pages.size()); }
    int currentPage() const { return m_page + 1; } // 1-based
    void setPage(int page);                          // 1-based, clamped
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Goes to the next page (after the current) holding text; false when none.
    bool find(const QString &text);

    // Prints every page and raises the report's print event; false when not allowed or failed.
    bool printTo(QPrinter &printer);
    // Prints into a PDF file as a printer would (the print event follows).
    bool printToPdfFile(const QString &path);
    // Saves the pages by the file's extension (.pdf, .png, .rtf, .csv, .xlsx, .rpp).
    bool exportTo(const QString &path);
    // Shows a report saved by 保存 (.rpp) in place of the one prepared here; it is shown as
    // saved, so page setup and design (which lay out the template again) are off for it.
    bool loadFrom(const QString &path);
    bool showsLoadedFile() const { return m_loaded; }

    // Asks for a file: save or open, with a Qt filter; empty when cancelled. Defaults to the
    // platform's file dialogs.
    std::function<QString(bool save, const QString &filter)> chooseFile;

private:
    void build();
    void updateState();
    void printClicked();
    void pageSetupClicked();
    void saveClicked(bool chooseFormat);
    void loadClicked();
    void findClicked();
    void designClicked();
    void fail(const QString &text);

    Report *m_report;
    PreparedReport m_prepared;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_find;
    bool m_allowPrint = true;
    bool m_allowDesign = true;
    bool m_zoomDesignOnly = false;
    bool m_loaded = false;
    QString m_printerName;
    std::function<bool(Report &)> m_design;
    std::function<void(const QString &)> m_error;
};

} // namespace rpt
