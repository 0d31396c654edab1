/*
 * Holds one process-wide link, made on first use; it is never null, since setting a null puts a
 * do-nothing link there.
 */
#include "engine/host/HostLink.h"

namespace engine {
namespace {
std::shared_ptr<HostLink>& loaded() {
    static std::shared_ptr<HostLink> link = std::make_shared<NoHostLink>();
    return link;
}
}  // namespace

void setLoadedHostLink(std::shared_ptr<HostLink> link) {
    loaded() = link ? std::move(link) : std::make_shared<NoHostLink>();
}

std::shared_ptr<HostLink> loadedHostLink() { return loaded(); }

}  // namespace engine
