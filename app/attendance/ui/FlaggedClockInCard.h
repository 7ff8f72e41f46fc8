#pragma once

#include "attendance/FlaggedClockIns.h"
#include "core/texts/AppTexts.h"

#include <QWidget>
#include <functional>

class QBoxLayout;

namespace quoven {

class AccentButton;
class SecondaryButton;

// One clock-in waiting for a decision, on an amber card: the staff name on
// one line, the day with its clock-in and clock-out times in grey, why the
// server could not verify it in amber (at most two lines; the recorded
// network address, when there is one, on hover), and
// "Chấp nhận" / "Từ chối" at the right from 420 px, else under the text.
// The card keeps no busy state: each press starts its own decision.
class FlaggedClockInCard final : public QWidget
{
    Q_OBJECT
public:
    FlaggedClockInCard(const FlaggedClockIn &record, const AppLocalizations &texts, std::function<void()> onAccept,
                       std::function<void()> onReject, QWidget *parent = nullptr);

    // Whether the buttons sit beside the text (true) or under it.
    bool buttonsBeside() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_layout;
};

// The card's grey date line: the day as sent, then two blanks and the
// clock-in "HH:mm", then "–" and the clock-out "HH:mm", each when present.
QString flaggedClockInDateLine(const FlaggedClockIn &record);

// Why the clock-in could not be verified, joined by " · ": the distance (or
// why there is none), a network not confirmed as the shop's, a shift still
// open.
QString flaggedClockInEvidence(const FlaggedClockIn &record, const AppLocalizations &texts);
// The evidence line's hover text: the recorded network address, or the line
// itself without one.
QString flaggedClockInEvidenceTip(const FlaggedClockIn &record, const AppLocalizations &texts);

}  // namespace quoven
