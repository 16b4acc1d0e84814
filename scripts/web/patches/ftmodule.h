/* The FreeType modules of the browser build: TrueType fonts only (the game embeds two, with their
   hinting, which FreeType's own TrueType hinter runs: the auto-hinter never does) and the smooth
   renderer (the game draws blended text only, never monochrome). Replaces the list of every module,
   whose drivers for other formats the page would download unused. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
