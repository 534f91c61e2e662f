#include "DesktopSettings.h"

#include <gio/gio.h>

namespace {
// The setting, or nothing where its schema is not installed (g_settings_new would abort on a
// schema it does not know). Looked up once; the object reads the setting's current value at
// every call.
GSettings* SoundSettings()
{
    static GSettings* const settings = []() -> GSettings* {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (!source)
            return nullptr;
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE);
        if (!schema)
            return nullptr;
        const bool known = g_settings_schema_has_key(schema, "event-sounds");
        g_settings_schema_unref(schema);
        return known ? g_settings_new("org.gnome.desktop.sound") : nullptr;
    }();
    return settings;
}
} // namespace

bool DesktopEventSoundsOn()
{
    GSettings* settings = SoundSettings();
    return !settings || g_settings_get_boolean(settings, "event-sounds");
}
