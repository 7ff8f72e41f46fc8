#pragma once

#include <QWidget>

class QHBoxLayout;

namespace quoven {

class ProviderContainer;
struct SupportContact;

// The support e-mail and phone as contact chips, 8 px under a notice that
// sends the person to support (locked account, suspended store). Hidden
// while there is nothing to reach.
class SupportContactLine : public QWidget
{
    Q_OBJECT
public:
    explicit SupportContactLine(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void render(const SupportContact &contact);

    QWidget *m_body = nullptr;
    QHBoxLayout *m_layout;
};

}  // namespace quoven
