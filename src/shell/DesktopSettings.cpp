#include "DesktopSettings.h"

#include "SystemLibrary.h"

#include <gio/gio.h>

namespace {
// The settings library's functions, from the library opened at the first question; nothing
// where it is not installed.
struct Gio {
    cSystemLibrary library{"libgio-2.0.so.0"};
    SYSTEM_LIBRARY_FUNCTION(g_settings_schema_source_get_default);
    SYSTEM_LIBRARY_FUNCTION(g_settings_schema_source_lookup);
    SYSTEM_LIBRARY_FUNCTION(g_settings_schema_has_key);
    SYSTEM_LIBRARY_FUNCTION(g_settings_schema_unref);
    SYSTEM_LIBRARY_FUNCTION(g_settings_new);
    SYSTEM_LIBRARY_FUNCTION(g_settings_get_boolean);
};

const Gio* GioLibrary()
{
    static const Gio gio;
    return gio.library.Complete() ? &gio : nullptr;
}

// The setting, or nothing where its schema is not installed (g_settings_new would abort on a
// schema it does not know). Looked up once; the object reads the setting's current value at
// every call.
GSettings* SoundSettings()
{
    static GSettings* const settings = []() -> GSettings* {
        const Gio* gio = GioLibrary();
        if (!gio)
            return nullptr;
        GSettingsSchemaSource* source = gio->g_settings_schema_source_get_default();
        if (!source)
            return nullptr;
        GSettingsSchema* schema = gio->g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE);
        if (!schema)
            return nullptr;
        const bool known = gio->g_settings_schema_has_key(schema, "event-sounds");
        gio->g_settings_schema_unref(schema);
        return known ? gio->g_settings_new("org.gnome.desktop.sound") : nullptr;
    }();
    return settings;
}
} // namespace

bool DesktopEventSoundsOn()
{
    GSettings* settings = SoundSettings();
    return !settings || GioLibrary()->g_settings_get_boolean(settings, "event-sounds");
}
