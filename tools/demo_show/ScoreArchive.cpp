/*
 * Streams a ustar archive through libarchive into a string. The constructor opens the archive with
 * Append as its write callback, Add writes a header and then the data, and Finish closes the
 * archive and copies the string. Library statuses go through Check_, which turns failures into
 * exceptions.
 */
#include "ScoreArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace demo_show {
namespace {

la_ssize_t Append(archive*, void* target, const void* buffer, size_t length)
{
    static_cast<std::string*>(target)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

} // namespace

ScoreArchive::ScoreArchive() : archive_(archive_write_new())
{
    if (archive_ == nullptr)
        throw std::runtime_error("the score archive cannot be created");
    // The destructor does not run when a constructor throws, so the handle has to be freed here.
    try {
        Check_(archive_write_set_format_ustar(archive_), "choose the ustar format");
        Check_(archive_write_add_filter_none(archive_), "leave the archive uncompressed");
        Check_(archive_write_open(archive_, &bytes_, nullptr, Append, nullptr), "open the archive");
    } catch (...) {
        archive_write_free(archive_);
        throw;
    }
}

ScoreArchive::~ScoreArchive()
{
    // Freeing an archive that is still open closes it first and may call Append; bytes_ is still
    // alive at this point.
    archive_write_free(archive_);
}

void ScoreArchive::Add(const std::string& name, const std::string& bytes)
{
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                              archive_entry_free);
    if (!entry)
        throw std::runtime_error("the score archive cannot make an entry");
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The ustar header records the size, so it must be known before the header is written.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.get(), 0, 0);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    Check_(archive_write_header(archive_, entry.get()), "write the header of an entry");
    if (archive_write_data(archive_, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
        Check_(ARCHIVE_FATAL, "write the data of an entry");
}

std::string ScoreArchive::Finish()
{
    // Closing writes the end of the archive through Append, so bytes_ is complete only afterwards.
    Check_(archive_write_close(archive_), "close the archive");
    return bytes_;
}

void ScoreArchive::Check_(int status, const char* what) const
{
    // Warnings pass; libarchive's more serious statuses are lower numbers.
    if (status < ARCHIVE_WARN) {
        const char* reason = archive_error_string(archive_);
        throw std::runtime_error(std::string("the score archive cannot ") + what + ": " +
                                 (reason != nullptr ? reason : "no reason given"));
    }
}

} // namespace demo_show
