// Socket interface. Results arrive as asynchronous networking results
// (AsyncKind::kNetworking) between frames, each a map with these keys:
//   "type"      kNetTypeConnect (a listener accepted a connection),
//               kNetTypeDisconnect, kNetTypeData, kNetTypeConnectResult
//               (the outcome of TcpConnect);
//   "id"        the socket the result belongs to: the listener for an accept,
//               the connection for data and disconnects (and the UDP socket
//               for datagrams), the connecting socket for a connect result;
//   "socket"    the new connection (accept) or the closed one (disconnect);
//   "ip", "port" the peer (for datagrams: the sender);
//   "buffer", "size" a buffer holding one whole packet (data), read position 0;
//   "succeeded" for a connect result.
// TCP carries whole packets: each send arrives whole, in order, as one data
// result. The base class opens nothing and reports failure for every call.
//
// Rules shared by every backend:
// - Socket numbers are the lowest free number >= 0 and are reused after
//   Close, from the next poll (BeginFrame) on: results already posted for the
//   old socket are delivered first, so none reaches a newer socket with its
//   number. A number stays taken after its link is lost until Close, so a late
//   Close never hits a newer socket. Accepted connections are numbered
//   0..kMaxPeerSocket; one that would get a higher number is refused.
// - A listener holds at most max_clients accepted connections at a time;
//   further ones are closed at once and never reported.
// - Close posts nothing on this device; the far end of a connection gets a
//   disconnect result, after every packet handed to Send before the Close.
// - A packet handed to Send is sent whole or the link is lost (a disconnect
//   result follows). Packets above kMaxPacket bytes are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/buffer.h"

namespace eng {

// Socket numbers are small integers >= 0; kNoSocket (-4) is none.
using SocketId = int;
inline constexpr SocketId kNoSocket = -4;
inline constexpr SocketId kMaxPeerSocket = 254;

inline constexpr int kNetTypeConnect = 1;
inline constexpr int kNetTypeDisconnect = 2;
inline constexpr int kNetTypeData = 3;
inline constexpr int kNetTypeConnectResult = 4;

// Largest TCP packet (the frame length limit) and largest datagram.
inline constexpr std::size_t kMaxPacket = 65536;
inline constexpr std::size_t kMaxDatagram = 65507;
inline constexpr int kDefaultConnectTimeoutMs = 2000;

class Sockets : public Backend {
 public:
  // A TCP listener; a negative result when the port cannot be taken.
  virtual SocketId TcpListen(std::uint16_t port, int max_clients) { return -1; }
  // Starts a connection in the background; its outcome arrives as a connect
  // result within the connect time-out. Negative when it cannot even start.
  virtual SocketId TcpConnect(const std::string& ip, std::uint16_t port) { return -1; }
  // Sends the first `size` bytes of the buffer as one packet. False when
  // nothing was handed over or the link failed on this send (the caller must
  // not count it as sent).
  virtual bool Send(SocketId socket, const Buffer& data, std::size_t size) { return false; }
  // UDP socket bound to the port with broadcast sending allowed.
  virtual SocketId UdpOpen(std::uint16_t port) { return -1; }
  // False when the datagram was not handed over (bad socket, size, or an
  // address this device may not send to).
  virtual bool SendTo(SocketId socket, const std::string& ip, std::uint16_t port,
                      const Buffer& data, std::size_t size) {
    return false;
  }
  // The broadcast address of the network this device plays on.
  virtual std::string BroadcastAddress() const { return "127.255.255.255"; }
  // The addresses this device can be reached at.
  virtual std::vector<std::string> OwnAddresses() const { return {}; }
  virtual void Close(SocketId socket) {}
  // Milliseconds a TcpConnect may take before it fails.
  virtual void SetConnectTimeout(int ms) {}
};

}  // namespace eng
