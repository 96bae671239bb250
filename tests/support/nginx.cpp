#include "support/nginx.h"

#include <stdexcept>
#include <vector>

#include "platform/core/format.h"

namespace {

// One process, which dies with its parent and needs no rights outside its prefix.
constexpr std::string_view kConfiguration = R"(
daemon off;
master_process off;
pid nginx.pid;
error_log stderr info;
events {{ }}
http {{
  access_log off;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path temp;
  proxy_temp_path temp;
  fastcgi_temp_path temp;
  uwsgi_temp_path temp;
  scgi_temp_path temp;
  server {{
    error_log /dev/null;
    listen 127.0.0.1:{0};
    root "{1}";
  }}
}}
)";

}  // namespace

Nginx::Nginx(const std::filesystem::path& root) {
  WriteText(_prefix / "nginx.conf", core::Format(kConfiguration, _port, root));
  _process = std::make_unique<ChildProcess>(std::vector<std::string>{
      "/usr/sbin/nginx", "-e", "stderr", "-p", _prefix.path(), "-c", "nginx.conf"});
  // It names its version once the port is open.
  if (!_process->AwaitOutput("nginx/")) throw std::runtime_error("nginx: " + _process->output());
}
