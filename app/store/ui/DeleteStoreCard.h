#pragma once

#include <QWidget>
#include <functional>

namespace quoven {

class ProviderContainer;
class SecondaryButton;

// The "Delete store" block of the store settings page, for the owner alone:
// anyone else gets an empty box of no size. Its button opens the deletion
// screen on top of the settings page (`openDeletion` pushes the location).
class DeleteStoreCard final : public QWidget
{
    Q_OBJECT
public:
    DeleteStoreCard(ProviderContainer &container, std::function<void(const QString &location)> openDeletion,
                    QWidget *parent = nullptr);

    bool isShown() const;
    SecondaryButton *deleteButton() const { return m_button; }

private:
    void rebuild(bool owner);

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_open;
    QWidget *m_card = nullptr;
    SecondaryButton *m_button = nullptr;
};

// The settings page's factory for this card.
std::function<QWidget *(ProviderContainer &, QWidget *parent)>
deleteStoreCardFactory(std::function<void(const QString &location)> openDeletion);

}  // namespace quoven
