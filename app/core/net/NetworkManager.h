#pragma once

class QNetworkAccessManager;

namespace quoven {

// The process's one network manager. It lives as long as the application
// object: replies being awaited never outlive their manager.
QNetworkAccessManager &networkManager();

}  // namespace quoven
