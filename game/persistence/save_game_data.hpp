#pragma once
// The save store: writes a record to the one save file and reads it back. The file holds the
// Base64 text of the record's compact JSON enciphered under a password (DataEncoder); nothing
// before or after it. The operations are generic over the record type (any type with
// visitFields); the game uses them with SaveData.
//
// Failures are thrown, not caught: CipherError or engine::DataError for a file that cannot be
// read back, SaveFileError for the file system. A save replaces the file atomically, so a
// failed or interrupted save leaves the previous file whole. An unreadable file is copied
// aside (GameData.dat.unreadable-N, see SaveFile::KeepAside) and logged before Load throws,
// so that whatever later replaces it cannot destroy the player's only copy. A file whose bytes
// could not even be read, or whose copy could not be written, is not replaced at all: Save and
// Clear leave it alone (said once in the log) until a later call manages to keep it aside.
#include <optional>
#include <string>

#include "engine/core/application.hpp"
#include "engine/data/json.hpp"
#include "game/persistence/data_encoder.hpp"
#include "game/persistence/save_file.hpp"

namespace Games::Data {

class SaveGameData {
public:
    SaveGameData() = delete;

    /// The save file: the persistent data folder followed by "/GameData.dat".
    static std::string filePath() {
        return engine::Application::persistentDataPath() + "/GameData.dat";
    }

    /// Writes _data to the save file, replacing the whole file; writes nothing while the file
    /// there could be neither read nor kept aside (see above).
    template <engine::Record R> static void Save(const R& _data, const std::string& password) {
        const std::string path = filePath();
        if (SaveFile::MayReplace(path))
            SaveFile::WriteAtomically(path, Encode(_data, password));
    }

    /// A new record read from the save file. When there is no file, defaultData is saved first
    /// and read back, so the result is a copy of it as the file holds it.
    template <engine::Record R> static R Load(const R& defaultData, const std::string& password) {
        const std::string path = filePath();
        std::optional<std::string> bytes;
        try {
            bytes = SaveFile::ReadIfPresent(path);
        } catch (const SaveFileError&) {
            SaveFile::MarkUnsecured(path);
            throw;
        }
        if (!bytes) {
            Save(defaultData, password);
            bytes = SaveFile::ReadIfPresent(path);
            if (!bytes)
                throw SaveFileError("the save file '" + path + "' is gone right after saving");
        }
        try {
            R record = Decode<R>(*bytes, password, path);
            SaveFile::ForgetUnsecured(path);
            return record;
        } catch (const CipherError& e) {
            secureUnreadable(path, *bytes, e.what());
            throw;
        } catch (const engine::DataError& e) {
            secureUnreadable(path, *bytes, e.what());
            throw;
        }
    }

    /// Deletes the save file if there is one, saves defaultData and returns it read back.
    /// Throws SaveFileError, deleting nothing, while the file could be neither read nor kept
    /// aside.
    template <engine::Record R> static R Clear(const R& defaultData, const std::string& password) {
        const std::string path = filePath();
        if (!SaveFile::MayReplace(path))
            throw SaveFileError("the save file '" + path +
                                "' is left as it is: it can be neither read nor kept aside");
        SaveFile::Remove(path);
        Save(defaultData, password);
        return Load(defaultData, password);
    }

    // -- The file format on its own (also used by the save-file fuzz target)

    /// The save-file text of a record: Base64 of the enciphered compact JSON.
    template <engine::Record R>
    static std::string Encode(const R& record, const std::string& password) {
        R copy = record; // the field list is shared with readers, so it takes a mutable record
        return DataEncoder::EncryptThis(engine::writeJson(copy), password);
    }

    /// A new record from save-file text. Logs the deciphered text in development builds.
    /// Throws CipherError when the text does not decipher under password and engine::DataError
    /// when the deciphered text is not JSON of the record (a value of the wrong type, a top
    /// level that is not an object). Missing keys keep their defaults; unknown keys are ignored.
    template <engine::Record R>
    static R Decode(const std::string& text, const std::string& password,
                    const std::string& source = "the save file") {
        const std::string json = DataEncoder::Decrypt(text, password);
        SaveFile::LogDecipheredText(json);
        R record{};
        engine::JsonReadOptions options;
        options.strict = true;
        options.source = source;
        engine::readJson(json, record, options);
        return record;
    }

private:
    static void secureUnreadable(const std::string& path, const std::string& bytes,
                                 const char* reason) {
        if (SaveFile::ReportUnreadable(path, bytes, reason))
            SaveFile::ForgetUnsecured(path);
        else
            SaveFile::MarkUnsecured(path);
    }
};

} // namespace Games::Data
