#pragma once

#include "ui/IconTextButton.h"

namespace quoven {

class ClockTimer;
class ProviderContainer;

// The copy button: a 16 px copy icon with a 44 px target and the tooltip
// "Sao chép" / "Copy" (white on a dark background, else muted). A press puts
// the text on the clipboard (platform services) and shows a check with
// "Đã sao chép" / "Copied" for 1.5 s; a second press restarts the 1.5 s.
class CopyChip : public IconTextButton
{
    Q_OBJECT
public:
    CopyChip(ProviderContainer &container, QString text, bool onDark = false, QWidget *parent = nullptr);
    ~CopyChip() override;

    bool isCopied() const { return m_copied; }
    // The text a press copies from now on.
    void setCopyText(const QString &text) { m_text = text; }
    const QString &copyText() const { return m_text; }

private:
    void copy();
    void setCopied(bool copied);

    ProviderContainer &m_container;
    QString m_text;
    bool m_copied = false;
    ClockTimer *m_reset;
};

// The same button beside a copyable line of text, always muted.
class CopyableTextRow final : public CopyChip
{
    Q_OBJECT
public:
    CopyableTextRow(ProviderContainer &container, QString text, QWidget *parent = nullptr)
        : CopyChip(container, std::move(text), false, parent)
    {
    }
};

}  // namespace quoven
