#pragma once

#include "core/net/RequestOptions.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>

namespace quoven {

// One request as the wire takes it: everything copied out of the client
// before the first wait, since the client may go while it is out.
struct WireRequest
{
    QUrl url;
    HeaderItems headers;  // in order, each name once
    bool ipv6Connector = true;
    std::chrono::milliseconds connectTimeout{10000};
    std::function<void(const RequestOptions &)> observer;
    RequestOptions options;
};

// Puts one request on the wire and waits for its end (see HttpTransport).
using HttpWireSend = QCoro::Task<ApiReply> (*)(WireRequest request);

// The code that uses Qt Network (the wire under the HTTP client, the
// pictures' loader, the sign-in's loopback listener). The app library
// carries it and provides each part as it loads; the optimised program
// keeps it, and so Qt Network with the libraries it needs (Kerberos, the
// proxy resolver), in a module next to it that loads with the first use.

// Called by the wire's code as it loads: its send, and what forgets the
// connection choices it keeps (see Ipv6Fallback).
void provideHttpWire(HttpWireSend send, void (*forgetChoices)());
// What was provided: null where nothing was, or the code is not loaded yet.
HttpWireSend providedHttpWire();

// Forgets the wire's connection choices (after connection errors, so that a
// network change is noticed on the next request); nothing to forget where
// its code is not loaded.
void forgetConnectionChoices();

// The wire, once its code is loaded: while the network is held (the
// window's first frame is on its way) this waits for the release first.
// Null where the code could not be loaded.
QCoro::Task<HttpWireSend> httpWire();

// Loads the network code now where it is not loaded yet; true when it is
// there.
bool loadNetworkCode();

// Until released, a request waits before the network code is loaded, so
// that a page built before the window's first frame does not load it
// beside that frame. Does nothing where the code is loaded already.
void holdNetworkCode();
void releaseNetworkCode();
// The longest a start holds the network back for its first frame.
inline constexpr std::chrono::seconds networkHoldLimit{3};

}  // namespace quoven
