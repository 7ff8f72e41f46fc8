#pragma once

#include <QScrollArea>

class QLabel;

namespace quoven {

class ProviderContainer;

// The page of a navigation entry whose screen is not built yet: the entry's
// icon, its label, a "Sắp ra mắt" / "Coming soon" pill and a line saying it
// is on its way, centred and scrolling when the window is too short. Its
// texts follow a language switch at once.
class ComingSoonPage final : public QScrollArea
{
    Q_OBJECT
public:
    // `icon` is a name of the kit's icon set (as the catalogue gives it).
    ComingSoonPage(ProviderContainer &container, QString icon, QString titleVi, QString titleEn,
                   QWidget *parent = nullptr);

    QString titleText() const;

private:
    void applyTexts();

    ProviderContainer &m_container;
    QString m_titleVi;
    QString m_titleEn;
    QLabel *m_title = nullptr;
    QLabel *m_pill = nullptr;
    QLabel *m_line = nullptr;
};

}  // namespace quoven
