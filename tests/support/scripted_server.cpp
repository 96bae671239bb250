#include "support/scripted_server.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/format.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long `bytes` take at `bytesPerSecond`.
Clock::duration TimeFor(std::size_t bytes, std::size_t bytesPerSecond) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
      static_cast<double>(bytes) / static_cast<double>(bytesPerSecond)));
}

std::unique_ptr<httplib::Server> NewTlsServer(const std::string& name,
                                              const std::filesystem::path& certificateFile) {
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> owned(X509_new(), X509_free);
  X509* certificate = owned.get();
  X509_set_version(certificate, X509_VERSION_3);
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                             core::AsBytes(name).data(), -1, -1, 0);
  X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
  X509_set_pubkey(certificate, key.get());
  X509_sign(certificate, key.get(), EVP_sha256());

  core::CreateFolders(certificateFile.parent_path());
  const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(certificateFile.c_str(), "w"),
                                                       BIO_free);
  PEM_write_bio_X509(file.get(), certificate);
  return std::make_unique<httplib::SSLServer>(certificate, key.get());
}

}  // namespace

struct ScriptedServer::State {
  State(std::unique_ptr<httplib::Server> listener, std::string scheme, int wantedPort)
      : server(std::move(listener)), scheme(std::move(scheme)), port(wantedPort) {
    const auto handler = [this](const httplib::Request& in, httplib::Response& out) {
      Send(Choose(in), in, out);
    };
    server->Get(".*", handler).Post(".*", handler);
    server->new_task_queue = [] { return new httplib::ThreadPool(16); };
    // An idle connection would hold up the shutdown.
    server->set_keep_alive_max_count(1);
    server->set_tcp_nodelay(true);
    // Under a sanitizer a client can be slow to read.
    server->set_read_timeout(60).set_write_timeout(60);
    if (port == 0) {
      port = server->bind_to_any_port("127.0.0.1");
    } else if (!server->bind_to_port("127.0.0.1", port)) {
      throw std::runtime_error("The port is taken");
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::yield();
  }

  ~State() {
    {
      const std::lock_guard lock(pauseMutex);
      isStopping = true;
    }
    isStopping.notify_all();
    stopping.notify_all();
    server->stop();
    thread.join();
  }

  Reply Choose(const httplib::Request& in) {
    const Request request{
        in.method, in.path, in.target, {in.headers.begin(), in.headers.end()}, in.body};
    std::unique_lock lock(mutex);
    requests.push_back(request);
    Reply reply = Scripted(in.path);
    const auto lastWord = intercept;
    lock.unlock();
    if (lastWord) lastWord(request, reply);
    return reply;
  }

  Reply Scripted(const std::string& path) {
    for (auto& [ending, replies] : scripts) {
      if (!path.ends_with(ending) || replies.empty()) continue;
      Reply reply = replies.front();
      if (replies.size() > 1) replies.pop_front();
      return reply;
    }
    const std::filesystem::path file = folder.string() + path;
    if (folder.empty() || !std::filesystem::is_regular_file(file)) return {.status = 404};
    return {.body = ReadText(file)};
  }

  void Send(Reply reply, const httplib::Request& in, httplib::Response& out) {
    if (reply.firstByteAfter.count() > 0 && !Pause(Clock::now() + reply.firstByteAfter)) return;
    out.status = reply.status;
    if (!reply.location.empty()) out.set_header("Location", reply.location);
    if (!reply.entityTag.empty()) out.set_header("ETag", reply.entityTag);
    if (reply.fault == Fault::Corrupt) reply.body.back() ^= 1;
    // The library would answer a range itself, and keep the status 200, unless the length of the
    // body is left open.
    const bool isRanged = in.has_header("Range");
    if (isRanged) SendRest(reply, in, out);
    const auto provide = [&](std::size_t size, auto produce) {
      if (!isRanged) return out.set_content_provider(size, reply.contentType, std::move(produce));
      out.set_chunked_content_provider(
          reply.contentType, [size, produce](std::size_t offset, httplib::DataSink& sink) mutable {
            if (offset < size) return produce(offset, size - offset, sink);
            sink.done();
            return true;
          });
    };
    if (reply.fault == Fault::Endless) {
      out.set_chunked_content_provider(reply.contentType,
                                       [this](std::size_t, httplib::DataSink& sink) {
                                         const std::string zeros(64 * 1024, '\0');
                                         return Write(sink, zeros.data(), zeros.size());
                                       });
    } else if (reply.fault == Fault::Trickle) {
      provide(reply.body.size(), [this, body = reply.body](std::size_t offset, std::size_t rest,
                                                           httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Write(sink, body.data() + offset, std::min(rest, body.size() / 15 + 1));
      });
    } else if (reply.bytesPerSecond > 0 && !reply.body.empty()) {
      SendPaced(std::move(reply), provide);
    } else if (!reply.body.empty()) {
      provide(reply.body.size() * reply.repeat, [this, reply](std::size_t, std::size_t,
                                                              httplib::DataSink& sink) {
        const bool isWhole = reply.fault != Fault::Stall && reply.fault != Fault::Cut;
        const bool isSent = Write(sink, reply.body.data(), reply.body.size() / (isWhole ? 1 : 2));
        if (reply.fault == Fault::Stall) isStopping.wait(false);
        return isSent && isWhole;
      });
    }
  }

  // Makes the reply the rest of its body that the request asks for, where it may.
  static void SendRest(Reply& reply, const httplib::Request& in, httplib::Response& out) {
    const std::string range = in.get_header_value("Range");
    const std::size_t from =
        std::strtoull(range.c_str() + std::min<std::size_t>(6, range.size()), nullptr, 10);
    const bool isCurrent =
        !in.has_header("If-Range") || in.get_header_value("If-Range") == reply.entityTag;
    if (reply.status != 200 || reply.ignoresRanges || !isCurrent || reply.repeat != 1 ||
        !range.starts_with("bytes=") || from == 0 || from >= reply.body.size()) {
      return;
    }
    out.status = 206;
    out.set_header("Content-Range", !reply.contentRange.empty()
                                        ? reply.contentRange
                                        : core::Format("bytes {0}-{1}/{2}", from,
                                                       reply.body.size() - 1, reply.body.size()));
    reply.body.erase(0, from);
    reply.fastBytes -= std::min(reply.fastBytes, from);
  }

  // Twenty pieces a second, or one byte at a time when that is slower, each on its schedule, after
  // the fast start.
  template <class Provide>
  void SendPaced(Reply reply, const Provide& provide) {
    const std::size_t piece = std::max<std::size_t>(1, reply.bytesPerSecond / 20);
    const Clock::duration interval = TimeFor(piece, reply.bytesPerSecond);
    const std::size_t fast = std::min(reply.fastBytes, reply.body.size());
    const auto start = std::make_shared<std::optional<Clock::time_point>>();
    provide(reply.body.size(), [this, body = reply.body, piece, interval, fast, start](
                                   std::size_t offset, std::size_t rest, httplib::DataSink& sink) {
      if (offset < fast) return Write(sink, body.data() + offset, fast - offset);
      if (!*start) *start = Clock::now();
      const auto due = **start + interval * static_cast<long>((offset - fast) / piece);
      if (!Pause(due)) return false;
      return Write(sink, body.data() + offset, std::min(rest, piece));
    });
  }

  // Without a shared line, at once. On one, in pieces of a twentieth of a second, each when its
  // turn on the line has come, so that the connections take turns.
  bool Write(httplib::DataSink& sink, const char* data, std::size_t size) {
    while (size > 0) {
      std::size_t piece = size;
      std::optional<Clock::time_point> due;
      {
        const std::lock_guard lock(lineMutex);
        if (lineBytesPerSecond > 0) {
          piece = std::min(size, std::max<std::size_t>(1, lineBytesPerSecond / 20));
          due = std::max(Clock::now(), lineFreeAt);
          lineFreeAt = *due + TimeFor(piece, lineBytesPerSecond);
        }
      }
      if ((due && !Pause(*due)) || !sink.write(data, piece)) return false;
      data += piece;
      size -= piece;
    }
    return true;
  }

  // False when the server stops first.
  bool Pause(Clock::time_point until) {
    std::unique_lock lock(pauseMutex);
    return !stopping.wait_until(lock, until, [this] { return isStopping.load(); });
  }

  std::unique_ptr<httplib::Server> server;
  std::string scheme;
  int port;
  std::thread thread;
  std::atomic<bool> isStopping = false;
  std::mutex pauseMutex;
  std::condition_variable stopping;

  std::mutex lineMutex;
  std::size_t lineBytesPerSecond = 0;
  Clock::time_point lineFreeAt;

  std::mutex mutex;
  std::map<std::string, std::deque<Reply>> scripts;
  std::filesystem::path folder;
  std::function<void(const Request&, Reply&)> intercept;
  std::vector<Request> requests;
};

ScriptedServer::ScriptedServer(int port)
    : _state(std::make_unique<State>(std::make_unique<httplib::Server>(), "http", port)) {}

ScriptedServer::ScriptedServer(const std::string& name,
                               const std::filesystem::path& certificateFile)
    : _state(std::make_unique<State>(NewTlsServer(name, certificateFile), "https", 0)) {}

ScriptedServer::~ScriptedServer() = default;

int ScriptedServer::port() const { return _state->port; }

std::string ScriptedServer::Url(const std::string& path) const {
  return _state->scheme + "://127.0.0.1:" + std::to_string(port()) + path;
}

void ScriptedServer::On(const std::string& ending, std::vector<Reply> replies) {
  const std::lock_guard lock(_state->mutex);
  _state->scripts[ending].assign(replies.begin(), replies.end());
}

void ScriptedServer::ServeFolder(const std::filesystem::path& folder) {
  const std::lock_guard lock(_state->mutex);
  _state->folder = folder;
}

void ScriptedServer::ShareOneLine(std::size_t bytesPerSecond) {
  const std::lock_guard lock(_state->lineMutex);
  _state->lineBytesPerSecond = bytesPerSecond;
}

void ScriptedServer::Intercept(std::function<void(const Request&, Reply&)> intercept) {
  const std::lock_guard lock(_state->mutex);
  _state->intercept = std::move(intercept);
}

std::vector<ScriptedServer::Request> ScriptedServer::requests(const std::string& ending) const {
  const std::lock_guard lock(_state->mutex);
  std::vector<Request> matching = _state->requests;
  std::erase_if(matching, [&](const Request& request) { return !request.path.ends_with(ending); });
  return matching;
}

void ScriptedServer::ForgetRequests() {
  const std::lock_guard lock(_state->mutex);
  _state->requests.clear();
}
