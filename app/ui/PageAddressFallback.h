#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace quoven {

class CopyChip;
class DialogRoute;
class ProviderContainer;

// What shows when a web page could not be opened in the browser: "Không mở
// được trang. Bạn vào thẳng:" / "Could not open the page. Go directly to:"
// and, under it, the address as text that can be selected (mouse or
// keyboard), on one line wherever it fits, beside a CopyChip that puts it on
// the clipboard, so that it never has to be typed by hand.
class PageAddressFallback final : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        double px = 13;
        QColor colour;  // the sentence's; the address is in ink
        bool centred = false;
    };

    PageAddressFallback(ProviderContainer &container, Look look, QWidget *parent = nullptr);

    // Shows the sentence in the current language and `address` under it.
    void showAddress(const QString &address);
    QString address() const { return m_address; }

    QLabel *sentenceLabel() const { return m_sentence; }
    QLabel *addressLabel() const { return m_addressLabel; }
    CopyChip *copyChip() const { return m_copy; }

private:
    ProviderContainer &m_container;
    QString m_address;
    QLabel *m_sentence = nullptr;
    QLabel *m_addressLabel = nullptr;
    CopyChip *m_copy = nullptr;
};

// The failure result dialog ("Thất bại") that holds the same piece in place
// of its message.
DialogRoute *openPageAddressFallbackDialog(QWidget *context, ProviderContainer &container, const QString &address);

}  // namespace quoven
