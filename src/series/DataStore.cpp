#include "series/DataStore.h"

namespace brisvale {

DataStore::DataStore(std::filesystem::path folder, UserInterface& ui)
    : folder_(std::move(folder)), ui_(ui), database_(folder_) {}

}  // namespace brisvale
