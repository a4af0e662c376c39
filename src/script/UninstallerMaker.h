#pragma once
// What "create uninstaller" asks of the uninstaller, which lives outside the engine.

#include <string>
#include <vector>

namespace orvo {

// The product as the script names it and Windows lists it.
struct ProductDetails {
    std::string displayName;
    std::string version;    // may be empty
    std::string publisher;  // may be empty
};

class UninstallerMaker {
public:
    virtual ~UninstallerMaker() = default;
    // Puts the uninstaller and its record into the installation's root directory (with a
    // trailing backslash) and registers the product with Windows; throws OrvoError when it
    // cannot. Returns the uninstaller's path.
    virtual std::string CreateUninstaller(const ProductDetails& product, const std::string& rootDirectory) = 0;
    // Undoes what CreateUninstaller did in this run: an uninstaller, record and entry it made go;
    // the record and the entry's values of an earlier installation it added to come back.
    // Returns what could not be undone, a line each.
    virtual std::vector<std::string> Withdraw() = 0;
};

}  // namespace orvo
