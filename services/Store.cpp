/*
 * Picks the store by the prefix of its URL: the SQLite one gets the text after the prefix, the
 * PostgreSQL one the whole URL, and other text throws StoreError.
 */
#include "services/Store.h"

#include "services/PostgresStore.h"
#include "services/SqliteStore.h"

std::unique_ptr<Store> Store::Open(const std::string& url)
{
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string file = url.substr(7);
        if (file.empty())
            throw StoreError("sqlite: needs a file name, as in sqlite:services.db");
        return std::make_unique<SqliteStore>(file);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(url);
    throw StoreError("a database is sqlite:FILE or postgresql://…");
}
