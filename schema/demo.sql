-- Demo company "Distribuidora Tesmira del Sureste": every road of the delivery-note screen
-- can be walked on it (schema/README.md lists which order shows which case).
-- Dates are in 2026; November and December are open for sales, October is closed.
-- Derived columns (repeated headers, units, amounts, totals) are filled by the UPDATEs at
-- the end so that the figures stay consistent with the few values typed here.

-- Organisation -------------------------------------------------------------------------

-- The company's signing key pair (EC P-256) exists for the demo only: invoice A0001 below is
-- sealed with it, so the demo's signed invoice verifies.
INSERT INTO Empresa (Em_Cve_Empresa, Em_Razon_Social, Em_R_F_C, Em_Direccion, Em_Email,
                     Em_Llave_Privada, Em_Llave_Publica) VALUES
 ('01', 'Distribuidora Tesmira del Sureste, S.A. de C.V.', 'DTS0101019A1',
  'Calle 59 No. 512 x 62 y 64, Centro, Mérida, Yuc., C.P. 97000', 'facturacion@tesmira.mx',
  '-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg2tOf5ozusFfW5XUT
TiZIjbfnWGJpK+ixmysDbqXVbd+hRANCAASLcjnHj7qtjw7J64J8t8N4+HBANgG2
pnQrLijTU6xZeqQ8YffqUdbMfSSQ0LDh9I8MLk+ZjEc3f71s2nDNjfhr
-----END PRIVATE KEY-----
',
  '-----BEGIN PUBLIC KEY-----
MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEi3I5x4+6rY8OyeuCfLfDePhwQDYB
tqZ0Ky4o01OsWXqkPGH36lHWzH0kkNCw4fSPDC5PmYxHN3+9bNpwzY34aw==
-----END PUBLIC KEY-----
');

-- Mostly unset: the screen's defaults apply. Only the local currency and the print formats.
INSERT INTO Parametro (Pm_Clave, Pm_Valor, Pm_Descripcion) VALUES
 ('FIN_MONEDA_LOCAL', 'MXN', 'Moneda local'),
 ('FTO_IMP_REMISION', 'REMISION', 'Formato de impresión de remisiones'),
 ('FTO_IMP_RECIBO_PAGO', 'RECIBO_PAGO', 'Formato de impresión de recibos de pago'),
 ('FTO_IMP_PAGARES', 'PAGARE', 'Formato de impresión de pagarés');

INSERT INTO Formato_Impresion (Fi_Cve_Formato, Fi_Descripcion, Fi_Tabla) VALUES
 ('REMISION', 'Remisión carta', 'Remision'),
 ('FACTURA', 'Factura electrónica', 'Factura'),
 ('RECIBO_PAGO', 'Recibo de pago', 'Factura'),
 ('PAGARE', 'Pagaré', 'Factura');

INSERT INTO Sucursal (Sc_Cve_Sucursal, Sc_Descripcion, Sc_Direccion, Sc_Formato_Factura) VALUES
 ('01', 'Matriz Mérida', 'Calle 59 No. 512, Centro, Mérida, Yuc.', 'FACTURA'),
 ('02', 'Sucursal Cancún', 'Av. Tulum 230, SM 4, Cancún, Q. Roo', 'FACTURA');

INSERT INTO Almacen (Sc_Cve_Sucursal, Al_Cve_Almacen, Al_Descripcion, Al_Maneja_Talla,
                     Al_Maneja_Color, Al_Maneja_Lote, Al_Maneja_Serie, Al_Maneja_Ubicacion,
                     Es_Cve_Estado) VALUES
 ('01', '01', 'Almacén general Mérida', 'SI', 'SI', 'SI', 'SI', 'NO', 'AC'),
 ('01', '02', 'CEDIS Mérida', 'SI', 'SI', 'SI', 'SI', 'SI', 'AC'),
 ('01', '03', 'Almacén de mermas', 'NO', 'NO', 'NO', 'NO', 'NO', 'BA'),
 ('02', '01', 'Almacén Cancún', 'NO', 'NO', 'NO', 'NO', 'NO', 'AC');

INSERT INTO Ubicacion_Almacen (Sc_Cve_Sucursal, Al_Cve_Almacen, Ua_Cve_Ubicacion_Almacen,
                               Ua_Descripcion, Ua_Tipo, Ua_Producto, Ua_Bloquear,
                               Es_Cve_Estado) VALUES
 ('01', '02', '0101', 'Pasillo A, nivel 1', '00', '', 'NO', 'AC'),
 ('01', '02', '0102', 'Pasillo A, nivel 2', '00', '', 'NO', 'AC'),
 ('01', '02', '0201', 'Pasillo B, pinturas', '00', '', 'NO', 'AC'),
 ('01', '02', '0301', 'Jaula de herramienta eléctrica', '01', 'TAL001', 'NO', 'AC'),
 ('01', '02', '0901', 'Andén de devoluciones', '00', '', 'SI', 'AC'),
 ('01', '02', '0902', 'Rack desmontado', '00', '', 'NO', 'BA');

INSERT INTO Usuario (Us_Cve_Usuario, Us_Nombre, Us_Email, Sc_Cve_Sucursal, Al_Cve_Almacen) VALUES
 ('ADMIN', 'Administrador del sistema', 'admin@tesmira.mx', '', ''),
 ('VENDE1', 'María González Pool', 'mgonzalez@tesmira.mx', '01', '01');

INSERT INTO Derecho (Dr_Pantalla, Dr_Cve_Derecho, Dr_Descripcion) VALUES
 ('VN003', 'PMINIMO', 'Vender abajo del precio mínimo'),
 ('VN003', 'VNDISP', 'Surtir de otra sucursal o almacén'),
 ('VN003', 'CHPR01', 'Cambiar precios'),
 ('VN003', 'CHTC01', 'Tipo de cambio fijo'),
 ('VN003', 'CHFECHA', 'Cambiar la fecha del documento'),
 ('VN003', 'CHDEAM', 'Editar descripciones ampliadas');

-- ADMIN holds every right of the screen; VENDE1 none (CHFECHA explicitly denied).
INSERT INTO Derecho_Usuario (Us_Cve_Usuario, Dr_Pantalla, Dr_Cve_Derecho, Dr_Permitido)
 SELECT 'ADMIN', Dr_Pantalla, Dr_Cve_Derecho, 'SI' FROM Derecho WHERE Dr_Pantalla = 'VN003';
INSERT INTO Derecho_Usuario (Us_Cve_Usuario, Dr_Pantalla, Dr_Cve_Derecho, Dr_Permitido) VALUES
 ('VENDE1', 'VN003', 'CHFECHA', 'NO');

INSERT INTO Periodo_Operativo (Po_Modulo, Po_Anio, Po_Mes, Es_Cve_Estado) VALUES
 ('VENTAS', 2026, 10, 'CE'),
 ('VENTAS', 2026, 11, 'AC'),
 ('VENTAS', 2026, 12, 'AC');

INSERT INTO Folio_Documento (Fd_Tabla, Fd_Prefijo, Fd_Siguiente, Fd_Digitos) VALUES
 ('Remision', 'R', 6, 4),
 ('Venta', 'V', 3, 4),
 ('Pedido', 'P', 13, 4),
 ('PDA_Salida', 'S', 4, 4),
 ('Orden_Entrega', 'OE', 3, 4);

INSERT INTO Serie_Factura (Sf_Cve_Serie, Sc_Cve_Sucursal, Sf_Descripcion, Sf_Siguiente,
                           Sf_Requiere_Firma) VALUES
 ('A', '01', 'Facturas Mérida', 2, 'SI'),
 ('B', '01', 'Facturas Mérida sin timbrar', 1, 'NO'),
 ('C', '02', 'Facturas Cancún', 1, 'SI');

INSERT INTO Campo_Adicional_Definicion (Ca_Tabla, Ca_Campo, Ca_Descripcion, Ca_Orden) VALUES
 ('Remision', 'TRANSPORTISTA', 'Transportista', 1),
 ('Remision', 'PLACAS', 'Placas del vehículo', 2);

-- Catalogues ---------------------------------------------------------------------------

INSERT INTO Moneda (Mn_Cve_Moneda, Mn_Descripcion, Mn_Simbolo) VALUES
 ('MXN', 'Peso mexicano', '$'),
 ('USD', 'Dólar estadounidense', 'US$');

INSERT INTO Tipo_Cambio (Mn_Cve_Moneda, Tc_Fecha, Tc_Tipo_Cambio) VALUES
 ('MXN', '2026-01-01', 1),
 ('USD', '2026-10-01', 18.9),
 ('USD', '2026-11-01', 18.2),
 ('USD', '2026-12-01', 18.45),
 ('USD', '2026-12-05', 18.5);

INSERT INTO Segmento (Sg_Cve_Segmento, Sg_Descripcion, Es_Cve_Estado) VALUES
 ('01', 'Ferreterías', 'AC'),
 ('02', 'Constructoras', 'AC'),
 ('03', 'Mayoristas', 'BA');

INSERT INTO Ruta (Rt_Cve_Ruta, Rt_Descripcion) VALUES
 ('R01', 'Ruta Mérida centro'),
 ('R02', 'Ruta costa'),
 ('R03', 'Ruta Cancún');

INSERT INTO Vendedor (Vn_Cve_Vendedor, Vn_Descripcion, Vn_Email) VALUES
 ('V01', 'Ana López Canul', 'alopez@tesmira.mx'),
 ('V02', 'Carlos Ramírez Pech', 'cramirez@tesmira.mx');

INSERT INTO Condicion_Venta (Cv_Cve_Condicion_Venta, Cv_Descripcion, Cv_Tipo_Condicion,
                             Cv_Dias_Credito, Cv_Controlar_Anticipo_Pedido) VALUES
 ('01', 'Contado', '01', 0, 'NO'),
 ('02', 'Crédito 30 días', '02', 30, 'NO'),
 ('03', 'Anticipo 50 %', '01', 0, 'SI');

INSERT INTO Cliente (Cl_Cve_Cliente, Cl_Descripcion, Cl_Razon_Social_1, Cl_R_F_C, Cl_Email,
                     Sg_Cve_Segmento, Rt_Cve_Ruta, Vn_Cve_Vendedor, Mn_Cve_Moneda,
                     Cv_Cve_Condicion_Venta, Pr_Folio, Cl_Dias_Credito, Cl_Limite_Credito,
                     Cl_Saldo) VALUES
 ('C0001', 'Ferretería El Martillo', 'Ferretería El Martillo, S.A. de C.V.', 'FMA850312KJ4',
  'compras@elmartillo.mx', '01', 'R01', 'V01', 'MXN', '02', 'LP01', 30, 150000, 20000),
 ('C0002', 'Constructora Peninsular', 'Constructora Peninsular del Sureste, S.A. de C.V.',
  'CPS990701QW2', 'obras@cpsureste.mx', '02', 'R02', 'V02', 'MXN', '01', 'LP01', 0, 0, 0),
 ('C0003', 'Comercial D''Ávila', 'Comercial D''Ávila, S. de R.L. de C.V.', 'CDA120505HT7',
  'ventas@davila.mx', '01', 'R01', 'V01', 'MXN', '01', 'LP01', 0, 0, 0),
 ('C0004', 'Importadora del Golfo', 'Importadora del Golfo, S.A. de C.V.', 'IGO070220LM9',
  'import@igolfo.com', '01', 'R03', 'V02', 'USD', '02', 'LP02', 15, 50000, 49000);

-- C0003 has no delivery address at all.
INSERT INTO Direccion_Entrega (De_Tabla, De_Documento, De_ID, De_Descripcion, De_Direccion_1,
                               De_Calle, De_Numero_Interior, De_Numero_Exterior,
                               De_Cruzamiento_1, De_Cruzamiento_2, De_Colonia, De_Ciudad,
                               De_Codigo_Postal, De_Predeterminado) VALUES
 ('CLIENTE', 'C0001', '0001', 'Tienda matriz', '', 'Calle 60', 'Local 2', '452', 'x 47', 'y 49',
  'Centro', 'Mérida', '97000', 'SI'),
 ('CLIENTE', 'C0001', '0002', 'Bodega Caucel', 'Periférico Poniente km 12, bodega 4, Mérida, Yuc.',
  '', '', '', '', '', '', 'Mérida', '97314', 'NO'),
 ('CLIENTE', 'C0002', '0001', 'Obra Altabrisa', 'Calle 7 x 20 y 22, Fracc. Altabrisa, Mérida, Yuc.',
  '', '', '', '', '', 'Altabrisa', 'Mérida', '97130', 'SI'),
 ('CLIENTE', 'C0004', '0001', 'Almacén Progreso', '', 'Calle 80', 'Int. 3', '131', 'x 29', 'y 31',
  'Centro', 'Progreso', '97320', 'SI');

INSERT INTO Metodo_Pago (Mp_Cve_Metodo_Pago, Mp_Descripcion) VALUES
 ('01', 'Efectivo'),
 ('03', 'Transferencia electrónica de fondos'),
 ('04', 'Tarjeta de crédito'),
 ('99', 'Por definir');

INSERT INTO Metodo_Pago_Cliente (Cl_Cve_Cliente, Mp_Cve_Metodo_Pago, Mp_Banco, Mp_Cuenta_Bancaria) VALUES
 ('C0001', '03', 'BBVA México', '012910001234567891'),
 ('C0004', '03', 'Banorte', '072910009876543210');

INSERT INTO Unidad (Un_Cve_Unidad, Un_Descripcion, Un_Fraccionable, Un_Cubicada) VALUES
 ('PZA', 'Pieza', 'NO', 'NO'),
 ('CJA', 'Caja', 'NO', 'NO'),
 ('CUB', 'Cubeta', 'NO', 'NO'),
 ('BTO', 'Bulto', 'NO', 'NO'),
 ('GAR', 'Garrafón', 'NO', 'NO'),
 ('SRV', 'Servicio', 'NO', 'NO'),
 ('LT', 'Litro', 'SI', 'NO'),
 ('M3', 'Metro cúbico', 'SI', 'SI');

INSERT INTO Talla (Tl_Cve_Talla, Tl_Descripcion) VALUES
 ('00', 'Sin talla'), ('CH', 'Chica'), ('MD', 'Mediana'), ('GD', 'Grande');

INSERT INTO Color (Cl_Cve_Color, Cl_Descripcion) VALUES
 ('00', 'Sin color'), ('BL', 'Blanco'), ('AZ', 'Azul marino'), ('NE', 'Negro');

INSERT INTO Producto (Pr_Cve_Producto, Pr_Descripcion, Pr_Tipo_Producto, Pr_Maneja_Talla,
                      Pr_Maneja_Color, Pr_Porcentaje_Variacion, Pr_Unidad_1,
                      Pr_Unidad_Control_1, Pr_Unidad_Control_2, Pr_Unidad_Costo, Pr_Peso,
                      Pr_Volumen) VALUES
 ('CAM001', 'Camisa polo piqué manga corta', '01', 'SI', 'SI', 0, 'PZA', 'PZA', 'PZA', 'PZA', 0.25, 0.002),
 ('ACE001', 'Aceite multigrado 15W-40, caja 12 L', '01', 'NO', 'NO', 0, 'CJA', 'PZA', 'LT', 'PZA', 11.5, 0.015),
 ('PIN001', 'Pintura vinílica blanca, cubeta 19 L', '02', 'NO', 'NO', 0, 'CUB', 'CUB', 'LT', 'CUB', 24, 0.022),
 ('TAL001', 'Taladro percutor 1/2" 750 W', '03', 'NO', 'NO', 0, 'PZA', 'PZA', 'PZA', 'PZA', 2.1, 0.006),
 ('KIT001', 'Kit de herramientas 120 piezas', '04', 'NO', 'NO', 0, 'PZA', 'PZA', 'PZA', 'PZA', 6.3, 0.02),
 ('SRV001', 'Servicio de instalación', '99', 'NO', 'NO', 0, 'SRV', 'SRV', 'SRV', 'SRV', 0, 0),
 ('CEM001', 'Cemento gris 50 kg', '01', 'NO', 'NO', 0, 'BTO', 'BTO', 'BTO', 'BTO', 50, 0.035),
 ('MAD001', 'Tablón de pino 2x12x8', '01', 'NO', 'NO', 10, 'PZA', 'PZA', 'M3', 'PZA', 18, 0.05),
 ('GAL001', 'Agua purificada, garrafón 20 L', '01', 'NO', 'NO', 0, 'GAR', 'LT', 'LT', 'GAR', 20, 0.02);

INSERT INTO Producto_Descripcion (Pr_Cve_Producto, Pd_ID, Pd_Descripcion) VALUES
 ('CAM001', '0001', 'Tela piqué 100 % algodón'),
 ('CAM001', '0002', 'Cuello tejido y dos botones'),
 ('CAM001', '0003', 'Bordado disponible bajo pedido');

-- Same unit converts with 1 without a row; GAL001 has no conversion between GAR and LT.
INSERT INTO Conversion_Unidad (Pr_Cve_Producto, Cu_Unidad_Origen, Cu_Unidad_Destino, Cu_Factor) VALUES
 ('ACE001', 'CJA', 'PZA', 12), ('ACE001', 'PZA', 'CJA', 1.0 / 12),
 ('ACE001', 'CJA', 'LT', 12), ('ACE001', 'LT', 'CJA', 1.0 / 12),
 ('ACE001', 'PZA', 'LT', 1), ('ACE001', 'LT', 'PZA', 1),
 ('PIN001', 'CUB', 'LT', 19), ('PIN001', 'LT', 'CUB', 1.0 / 19),
 ('MAD001', 'PZA', 'M3', 0.05), ('MAD001', 'M3', 'PZA', 20);

INSERT INTO Lista_Precio (Pr_Folio, Lp_Descripcion, Mn_Cve_Moneda, Lp_Fecha_Inicio, Lp_Fecha_Fin) VALUES
 ('LP01', 'Lista general 2026', 'MXN', '2026-01-01', '2026-12-31'),
 ('LP02', 'Lista exportación 2026', 'USD', '2026-01-01', '2026-12-31');

INSERT INTO Lista_Precio_Detalle (Pr_Folio, Pr_Cve_Producto, Lp_Unidad, Lp_Precio, Lp_Precio_Minimo) VALUES
 ('LP01', 'CAM001', 'PZA', 250, 200),
 ('LP01', 'ACE001', 'CJA', 960, 900),
 ('LP01', 'PIN001', 'CUB', 1450, 1300),
 ('LP01', 'TAL001', 'PZA', 2999, 2950),
 ('LP01', 'KIT001', 'PZA', 1850, -1),
 ('LP01', 'SRV001', 'SRV', 500, -1),
 ('LP01', 'CEM001', 'BTO', 240, 220),
 ('LP01', 'MAD001', 'PZA', 180, 160),
 ('LP01', 'GAL001', 'GAR', 45, -1),
 ('LP02', 'CAM001', 'PZA', 14, 12),
 ('LP02', 'MAD001', 'PZA', 10, 9);

INSERT INTO Proyecto (Py_Cve_Proyecto, Py_Descripcion) VALUES
 ('0000000001', 'Ampliación bodega Caucel'),
 ('0000000002', 'Remodelación sucursal Cancún');
INSERT INTO Centro_Costo (Cc_Cve_Centro_Costo, Cc_Descripcion) VALUES
 ('000001', 'Ventas mostrador'),
 ('000002', 'Ventas mayoreo');
INSERT INTO Unidad_Estrategica_Negocio (Uen_Cve_Unidad_Estrategica_Negocio, Uen_Descripcion) VALUES
 ('000001', 'Ferretería'),
 ('000002', 'Construcción');
INSERT INTO Activo_Fijo (Af_Cve_Activo_Fijo, Af_Descripcion) VALUES
 ('0000000001', 'Camión de reparto Isuzu ELF 400'),
 ('0000000002', 'Montacargas eléctrico');

-- Stock --------------------------------------------------------------------------------

-- 01/01: ACE001 short for P0001 (24 of 60 pieces), CEM001 none, GAL001 short for P0012.
INSERT INTO Existencia (Sc_Cve_Sucursal, Al_Cve_Almacen, Pr_Cve_Producto, Tl_Cve_Talla,
                        Cl_Cve_Color, Ex_Cantidad_Control_1, Ex_Unidad_Control_1,
                        Ex_Cantidad_Control_2, Ex_Unidad_Control_2, Ex_Costo) VALUES
 ('01', '01', 'CAM001', 'MD', 'AZ', 50, 'PZA', 50, 'PZA', 120),
 ('01', '01', 'CAM001', 'CH', 'BL', 30, 'PZA', 30, 'PZA', 120),
 ('01', '01', 'CAM001', 'GD', 'NE', 12, 'PZA', 12, 'PZA', 120),
 ('01', '01', 'ACE001', '00', '00', 24, 'PZA', 24, 'LT', 65),
 ('01', '01', 'PIN001', '00', '00', 8, 'CUB', 152, 'LT', 980),
 ('01', '01', 'TAL001', '00', '00', 4, 'PZA', 4, 'PZA', 1850),
 ('01', '01', 'KIT001', '00', '00', 5, 'PZA', 5, 'PZA', 1100),
 ('01', '01', 'CEM001', '00', '00', 0, 'BTO', 0, 'BTO', 165),
 ('01', '01', 'MAD001', '00', '00', 100, 'PZA', 5, 'M3', 110),
 ('01', '01', 'GAL001', '00', '00', 100, 'LT', 100, 'LT', 1.5),
 ('01', '02', 'CAM001', 'GD', 'NE', 40, 'PZA', 40, 'PZA', 118),
 ('01', '02', 'PIN001', '00', '00', 10, 'CUB', 190, 'LT', 975),
 ('01', '02', 'TAL001', '00', '00', 2, 'PZA', 2, 'PZA', 1850),
 ('02', '01', 'CAM001', 'MD', 'AZ', 15, 'PZA', 15, 'PZA', 125);

INSERT INTO Existencia_Ubicacion (Sc_Cve_Sucursal, Al_Cve_Almacen, Ua_Cve_Ubicacion_Almacen,
                                  Pr_Cve_Producto, Tl_Cve_Talla, Cl_Cve_Color,
                                  Ex_Cantidad_Control_1, Ex_Cantidad_Control_2) VALUES
 ('01', '02', '0101', 'CAM001', 'GD', 'NE', 6, 6),
 ('01', '02', '0102', 'CAM001', 'GD', 'NE', 34, 34),
 ('01', '02', '0201', 'PIN001', '00', '00', 10, 190),
 ('01', '02', '0301', 'TAL001', '00', '00', 2, 2);

INSERT INTO Existencia_Lote (Sc_Cve_Sucursal, Al_Cve_Almacen, Pr_Cve_Producto, Lt_Cve_Lote,
                             Lt_Cantidad_Control_1, Lt_Cantidad_Control_2, Lt_Fecha_Caducidad,
                             Lt_Pedimento, Lt_Fecha_Pedimento) VALUES
 ('01', '01', 'PIN001', 'L-2601', 3, 57, '2027-06-30', '', NULL),
 ('01', '01', 'PIN001', 'L-2602', 5, 95, '2027-09-30', '', NULL),
 ('01', '02', 'PIN001', 'L-2601', 10, 190, '2027-06-30', '', NULL);

INSERT INTO Existencia_Serie (Sc_Cve_Sucursal, Al_Cve_Almacen, Pr_Cve_Producto, Sr_Cve_Serie,
                              Ex_Cantidad, Sr_Pedimento, Sr_Fecha_Pedimento, Es_Cve_Estado) VALUES
 ('01', '01', 'TAL001', 'TAL-0001', 1, '26 47 3124 6001234', '2026-09-14', 'AC'),
 ('01', '01', 'TAL001', 'TAL-0002', 1, '26 47 3124 6001234', '2026-09-14', 'AC'),
 ('01', '01', 'TAL001', 'TAL-0003', 1, '26 47 3124 6001234', '2026-09-14', 'AC'),
 ('01', '01', 'TAL001', 'TAL-0004', 1, '26 47 3124 6001234', '2026-09-14', 'AC'),
 ('01', '01', 'TAL001', 'TAL-0005', 0, '26 47 3124 6001234', '2026-09-14', 'VE'),
 ('01', '02', 'TAL001', 'TAL-0101', 1, '26 47 3124 6001301', '2026-10-02', 'AC'),
 ('01', '02', 'TAL001', 'TAL-0102', 1, '26 47 3124 6001301', '2026-10-02', 'AC');

INSERT INTO Existencia_Ubicacion_Serie (Sc_Cve_Sucursal, Al_Cve_Almacen, Ua_Cve_Ubicacion_Almacen,
                                        Pr_Cve_Producto, Sr_Cve_Serie, Ex_Cantidad) VALUES
 ('01', '02', '0301', 'TAL001', 'TAL-0101', 1),
 ('01', '02', '0301', 'TAL001', 'TAL-0102', 1);

-- Orders -------------------------------------------------------------------------------

INSERT INTO Pedido_Encabezado (Pd_Folio, Pd_Fecha, Sc_Cve_Sucursal, Al_Cve_Almacen,
                               Cl_Cve_Cliente, Vn_Cve_Vendedor, Pd_Condicion_Venta,
                               Mn_Cve_Moneda, Pd_Tipo_Cambio, Pd_Comentario, Pd_Referencia,
                               Pd_Descuento_Global_Factor, Es_Cve_Estado, Pd_Estado_Proceso) VALUES
 ('P0001', '2026-12-01', '01', '01', 'C0001', 'V01', '02', 'MXN', 1, 'Entregar en bodega Caucel', 'OC-4471', 0, 'AC', ''),
 ('P0002', '2026-12-01', '01', '01', 'C0001', 'V01', '02', 'MXN', 1, 'Entrega programada por logística', 'OC-4480', 0, 'AC', ''),
 ('P0003', '2026-11-18', '01', '01', 'C0002', 'V02', '01', 'MXN', 1, 'Entregas parciales autorizadas', 'OBRA-ALT-07', 0, 'RM', ''),
 ('P0004', '2026-12-02', '01', '01', 'C0002', 'V02', '01', 'MXN', 1, '', 'OBRA-ALT-08', 0, 'AC', ''),
 ('P0005', '2026-11-25', '01', '01', 'C0001', 'V01', '02', 'MXN', 1, '', 'OC-4402', 0, 'FA', 'RM'),
 ('P0006', '2026-10-10', '01', '01', 'C0002', 'V02', '01', 'MXN', 1, '', 'OBRA-ALT-05', 0, 'CE', 'RM'),
 ('P0007', '2026-12-03', '01', '01', 'C0003', 'V01', '01', 'MXN', 1, '', '', 0, 'AC', ''),
 ('P0008', '2026-12-02', '01', '02', 'C0001', 'V01', '02', 'MXN', 1, 'Surtir desde CEDIS', 'OC-4490', 0.05, 'AC', ''),
 ('P0009', '2026-12-03', '01', '01', 'C0004', 'V02', '02', 'USD', 18.45, 'Exportación vía Progreso', 'PO-2026-118', 0, 'AC', ''),
 ('P0010', '2026-12-03', '02', '01', 'C0002', 'V02', '01', 'MXN', 1, '', 'OBRA-CUN-01', 0, 'AC', ''),
 ('P0011', '2026-11-28', '01', '02', 'C0002', 'V02', '01', 'MXN', 1, '', 'OBRA-ALT-09', 0, 'RM', ''),
 ('P0012', '2026-12-04', '01', '01', 'C0002', 'V02', '01', 'MXN', 1, 'Agua para cuadrilla', '', 0, 'AC', '');

-- Lines: quantities in unit 1, control 1 and control 2; price and discount. A line keeps
-- state 'BO' only when typed so; every other line takes its order's state below.
INSERT INTO Pedido (Pd_Folio, Pd_ID, Pr_Cve_Producto, Tl_Cve_Talla, Cl_Cve_Color, Pd_Concepto,
                    Pd_Cantidad_1, Pd_Cantidad_Control_1, Pd_Cantidad_Control_2,
                    Pd_Precio_Lista, Pd_Descuento_Factor, Es_Cve_Estado) VALUES
 ('P0001', '0001', 'CAM001', 'MD', 'AZ', '', 10, 10, 10, 250, 0.10, ''),
 ('P0001', '0002', 'ACE001', '00', '00', '', 5, 60, 60, 960, 0, ''),
 ('P0001', '0003', 'PIN001', '00', '00', '', 4, 4, 76, 1450, 0.05, ''),
 ('P0001', '0004', 'TAL001', '00', '00', '', 2, 2, 2, 2899, 0, ''),
 ('P0001', '0005', 'KIT001', '00', '00', '', 1, 1, 1, 1850, 0, ''),
 ('P0001', '0006', 'SRV001', '00', '00', '', 1, 1, 1, 500, 0, ''),
 ('P0001', '0007', 'CEM001', '00', '00', '', 10, 10, 10, 240, 0, 'BO'),
 ('P0001', '0008', 'SRV001', '00', '00', 'Flete a bodega Caucel', 1, 1, 1, 350, 0, ''),
 ('P0002', '0001', 'CAM001', 'MD', 'AZ', '', 2, 2, 2, 250, 0.10, ''),
 ('P0003', '0001', 'CAM001', 'CH', 'BL', '', 20, 20, 20, 250, 0, ''),
 ('P0003', '0002', 'ACE001', '00', '00', '', 2, 24, 24, 960, 0, ''),
 ('P0003', '0003', 'TAL001', '00', '00', '', 1, 1, 1, 2899, 0, ''),
 ('P0004', '0001', 'CAM001', 'CH', 'BL', '', 1, 1, 1, 250, 0, ''),
 ('P0004', '0002', 'KIT001', '00', '00', '', 1, 1, 1, 1850, 0, ''),
 ('P0005', '0001', 'CAM001', 'MD', 'AZ', '', 4, 4, 4, 250, 0.10, ''),
 ('P0005', '0002', 'PIN001', '00', '00', '', 1, 1, 19, 1450, 0, ''),
 ('P0005', '0003', 'TAL001', '00', '00', '', 1, 1, 1, 2899, 0, ''),
 ('P0005', '0004', 'SRV001', '00', '00', '', 1, 1, 1, 500, 0, ''),
 ('P0006', '0001', 'CAM001', 'CH', 'BL', '', 3, 3, 3, 250, 0, ''),
 ('P0007', '0001', 'KIT001', '00', '00', '', 1, 1, 1, 1850, 0, ''),
 ('P0008', '0001', 'CAM001', 'GD', 'NE', '', 10, 10, 10, 250, 0, ''),
 ('P0008', '0002', 'PIN001', '00', '00', '', 6, 6, 114, 1450, 0, ''),
 ('P0009', '0001', 'MAD001', '00', '00', '', 20, 20, 1, 10, 0, ''),
 ('P0009', '0002', 'CAM001', 'MD', 'AZ', '', 5, 5, 5, 14, 0, ''),
 ('P0010', '0001', 'CAM001', 'MD', 'AZ', '', 3, 3, 3, 250, 0, ''),
 ('P0011', '0001', 'CAM001', 'GD', 'NE', '', 5, 5, 5, 250, 0, ''),
 ('P0012', '0001', 'CAM001', 'CH', 'BL', '', 2, 2, 2, 250, 0, ''),
 ('P0012', '0002', 'GAL001', '00', '00', '', 10, 200, 200, 45, 0, '');

INSERT INTO Orden_Entrega (Oe_Folio, Oe_Fecha, Oe_Tabla, Oe_Documento, Sc_Cve_Sucursal,
                           Al_Cve_Almacen, Es_Cve_Estado) VALUES
 ('OE0001', '2026-12-02', 'PEDIDO', 'P0002', '01', '01', 'AC'),
 ('OE0002', '2026-12-02', 'PEDIDO', 'P0004', '01', '01', 'CA');

-- Handheld dispatches: S0001 finished (two locations and a lot), S0002 still being picked,
-- S0003 closed by note R0005.
INSERT INTO PDA_Salida (Sa_Folio, Sa_Fecha, Pd_Folio, Sc_Cve_Sucursal, Al_Cve_Almacen,
                        Sa_Terminal, Es_Cve_Estado) VALUES
 ('S0001', '2026-12-04', 'P0008', '01', '02', 'PDA-01', 'FN'),
 ('S0002', '2026-12-04', 'P0008', '01', '02', 'PDA-02', 'PR'),
 ('S0003', '2026-11-30', 'P0011', '01', '02', 'PDA-01', 'CE');

INSERT INTO PDA_Salida_Detalle (Sa_Folio, Sa_ID, Sc_Cve_Sucursal, Al_Cve_Almacen,
                                Ua_Cve_Ubicacion_Almacen, Pd_ID, Pr_Cve_Producto,
                                Tl_Cve_Talla, Cl_Cve_Color, Sa_Lote, Sa_Cantidad_1) VALUES
 ('S0001', '0001', '01', '02', '0101', '0001', 'CAM001', 'GD', 'NE', '', 6),
 ('S0001', '0002', '01', '02', '0102', '0001', 'CAM001', 'GD', 'NE', '', 4),
 ('S0001', '0003', '01', '02', '0201', '0002', 'PIN001', '00', '00', 'L-2601', 6),
 ('S0002', '0001', '01', '02', '0102', '0001', 'CAM001', 'GD', 'NE', '', 2),
 ('S0003', '0001', '01', '02', '0101', '0001', 'CAM001', 'GD', 'NE', '', 3);

-- Delivery notes -----------------------------------------------------------------------

INSERT INTO Remision_Encabezado (Rm_Folio, Rm_Fecha, Rm_Tabla, Rm_Documento, Rm_Referencia,
                                 Rm_Comentario, Sc_Cve_Sucursal, Al_Cve_Almacen,
                                 Cl_Cve_Cliente, Vn_Cve_Vendedor, Mn_Cve_Moneda,
                                 Rm_Tipo_Cambio, Rm_Condicion_Venta, Rm_Facturado,
                                 Rm_Factura, Rm_PDA_Salida, Es_Cve_Estado) VALUES
 ('R0001', '2026-11-20', 'PEDIDO', 'P0003', 'OBRA-ALT-07', 'Primera entrega', '01', '01', 'C0002', 'V02', 'MXN', 1, '01', 'NO', '', '', 'AC'),
 ('R0002', '2026-11-22', 'PEDIDO', 'P0003', 'OBRA-ALT-07', 'Cancelada por error de captura', '01', '01', 'C0002', 'V02', 'MXN', 1, '01', 'NO', '', '', 'CA'),
 ('R0003', '2026-11-26', 'PEDIDO', 'P0005', 'OC-4402', '', '01', '01', 'C0001', 'V01', 'MXN', 1, '02', 'SI', 'A0001', '', 'AC'),
 ('R0004', '2026-10-15', 'PEDIDO', 'P0006', 'OBRA-ALT-05', '', '01', '01', 'C0002', 'V02', 'MXN', 1, '01', 'NO', '', '', 'AC'),
 ('R0005', '2026-12-01', 'PEDIDO', 'P0011', 'OBRA-ALT-09', '', '01', '02', 'C0002', 'V02', 'MXN', 1, '01', 'NO', '', 'S0003', 'AC');

INSERT INTO Remision (Rm_Folio, Rm_ID, Rm_Documento_ID, Pr_Cve_Producto, Tl_Cve_Talla,
                      Cl_Cve_Color, Rm_Cantidad_1, Rm_Cantidad_Control_1,
                      Rm_Cantidad_Control_2, Rm_Ubicacion) VALUES
 ('R0001', '0001', '0001', 'CAM001', 'CH', 'BL', 8, 8, 8, ''),
 ('R0001', '0002', '0002', 'ACE001', '00', '00', 2, 24, 24, ''),
 ('R0002', '0001', '0001', 'CAM001', 'CH', 'BL', 5, 5, 5, ''),
 ('R0003', '0001', '0001', 'CAM001', 'MD', 'AZ', 4, 4, 4, ''),
 ('R0003', '0002', '0002', 'PIN001', '00', '00', 1, 1, 19, ''),
 ('R0003', '0003', '0003', 'TAL001', '00', '00', 1, 1, 1, ''),
 ('R0004', '0001', '0001', 'CAM001', 'CH', 'BL', 3, 3, 3, ''),
 ('R0005', '0001', '0001', 'CAM001', 'GD', 'NE', 3, 3, 3, '0101');

-- Sales and invoices: R0003 was invoiced (sale V0001, invoice A0001, signed);
-- R0001 had a sale V0002 that was cancelled.
INSERT INTO Venta_Encabezado (Vn_Folio, Vn_Fecha, Vn_Tabla, Vn_Documento, Vn_Pedido,
                              Vn_Referencia, Sc_Cve_Sucursal, Al_Cve_Almacen, Cl_Cve_Cliente,
                              Vn_Cve_Vendedor, Mn_Cve_Moneda, Vn_Tipo_Cambio,
                              Vn_Condicion_Venta, Vn_Factura, Vn_Serie, Vn_Numero,
                              Vn_Inventario_Pendiente, Es_Cve_Estado) VALUES
 ('V0001', '2026-11-26', 'REMISION', 'R0003', 'P0005', 'OC-4402', '01', '01', 'C0001', 'V01', 'MXN', 1, '02', 'A0001', 'A', 1, 'NO', 'AC'),
 ('V0002', '2026-11-21', 'REMISION', 'R0001', 'P0003', 'OBRA-ALT-07', '01', '01', 'C0002', 'V02', 'MXN', 1, '01', '', '', 0, 'NO', 'CA');

INSERT INTO Factura (Fc_Factura, Fc_Serie, Fc_Numero, Fc_Fecha, Fc_Tabla, Fc_Documento,
                     Sc_Cve_Sucursal, Cl_Cve_Cliente, Mn_Cve_Moneda, Fc_Tipo_Cambio,
                     Fc_Condicion_Venta, Es_Cve_Estado) VALUES
 ('A0001', 'A', 1, '2026-11-26', 'VENTA', 'V0001', '01', 'C0001', 'MXN', 1, '02', 'AC');

-- The canonical text is the one the signer builds from A0001 and V0001 as the updates at the
-- end leave them; changing those figures means sealing the invoice again.
INSERT INTO Comprobante_Digital (Cd_Tabla, Cd_Documento, Cd_Fecha, Cd_Cadena_Original, Cd_Sello,
                                 Cd_Enviado) VALUES
 ('Factura', 'A0001', '2026-11-26 12:10:00',
  '||1.0|A0001|A|1|2026-11-26|DTS0101019A1|C0001|FMA850312KJ4|MXN|1.0000|02|0001|CAM001|Camisa polo piqué manga corta|4.000000|PZA|225.0000|900.00|144.00|0002|PIN001|Pintura vinílica blanca, cubeta 19 L|1.000000|CUB|1450.0000|1450.00|232.00|0003|TAL001|Taladro percutor 1/2" 750 W|1.000000|PZA|2899.0000|2899.00|463.84|5249.00|839.84|6088.84||',
  'MEUCIHVIiou+4apR5Cj6dOd4Zvzxpl/WZn40psbIo6GRSYOoAiEAovCWx8jtxlxIBGO3Cz91bnyCqWb0rJOocIT2Y/u1nE8=', 'SI');

-- Data attached to documents -----------------------------------------------------------

INSERT INTO Domicilio_Documento (Dd_Tabla, Dd_Documento, Dd_Tipo, Dd_Clave, De_ID) VALUES
 ('PEDIDO', 'P0001', 'Cliente', 'C0001', '0002'),
 ('Remision', 'R0001', 'Cliente', 'C0002', '0001'),
 ('Remision', 'R0003', 'Cliente', 'C0001', '0001'),
 ('Venta', 'V0001', 'Cliente', 'C0001', '0001');

INSERT INTO Documento_Proyecto (Dp_Tabla, Dp_Documento, Py_Cve_Proyecto) VALUES
 ('PEDIDO', 'P0001', '0000000001');
INSERT INTO Documento_Centro_Costo (Dc_Tabla, Dc_Documento, Cc_Cve_Centro_Costo) VALUES
 ('PEDIDO', 'P0001', '000001');
INSERT INTO Documento_Activo_Fijo (Da_Tabla, Da_Documento, Af_Cve_Activo_Fijo) VALUES
 ('PEDIDO', 'P0008', '0000000001');
INSERT INTO Documento_UEN (Du_Tabla, Du_Documento, Uen_Cve_Unidad_Estrategica_Negocio) VALUES
 ('Remision', 'R0001', '000002');
INSERT INTO Documento_Lectura (Dl_Tabla, Dl_Documento, Dl_Lectura) VALUES
 ('Remision', 'R0001', '1250');

INSERT INTO Descripcion_Ampliada (Dam_Tabla, Dam_Documento, Dam_ID, Dam_Descripcion) VALUES
 ('PEDIDO', 'P0001', '0001', 'Bordar logotipo "El Martillo" en el pecho izquierdo'),
 ('Remision', 'R0001', '0001', 'Camisas para la cuadrilla de obra'),
 ('REMISION2', 'R0001', '0001', 'Recibió: Ing. Pedro Canché');

INSERT INTO Lote_Documento (Ld_Tabla, Ld_Documento, Ld_ID, Lt_Cve_Lote, Pr_Cve_Producto,
                            Ld_Cantidad_Control_1, Ld_Cantidad_Control_2) VALUES
 ('PEDIDO', 'P0008', '0002', 'L-2601', 'PIN001', 6, 114),
 ('Remision', 'R0003', '0002', 'L-2602', 'PIN001', 1, 19);

-- TAL-0001 and TAL-0002 are reserved on P0001; TAL-0005 went out with R0003.
INSERT INTO Serie_Documento (Sd_Tabla, Sd_Documento, Sd_ID, Sr_Cve_Serie, Pr_Cve_Producto) VALUES
 ('PEDIDO', 'P0001', '0004', 'TAL-0001', 'TAL001'),
 ('PEDIDO', 'P0001', '0004', 'TAL-0002', 'TAL001'),
 ('Remision', 'R0003', '0003', 'TAL-0005', 'TAL001'),
 ('Venta', 'V0001', '0003', 'TAL-0005', 'TAL001');

INSERT INTO Campo_Adicional (Ca_Tabla, Ca_Documento, Ca_Campo, Ca_Valor) VALUES
 ('Remision', 'R0001', 'TRANSPORTISTA', 'Fletes Uxmal');

-- Derived columns ----------------------------------------------------------------------

UPDATE Pedido SET
    Pd_Fecha = h.Pd_Fecha, Sc_Cve_Sucursal = h.Sc_Cve_Sucursal, Al_Cve_Almacen = h.Al_Cve_Almacen,
    Cl_Cve_Cliente = h.Cl_Cve_Cliente, Vn_Cve_Vendedor = h.Vn_Cve_Vendedor,
    Pd_Condicion_Venta = h.Pd_Condicion_Venta, Mn_Cve_Moneda = h.Mn_Cve_Moneda,
    Pd_Tipo_Cambio = h.Pd_Tipo_Cambio, Pd_Comentario = h.Pd_Comentario,
    Pd_Referencia = h.Pd_Referencia, Pd_Sin_Cargo = h.Pd_Sin_Cargo,
    Pd_Descuento_Global_Factor = h.Pd_Descuento_Global_Factor,
    Es_Cve_Estado = CASE WHEN Pedido.Es_Cve_Estado = 'BO' THEN 'BO' ELSE h.Es_Cve_Estado END,
    Pd_Sucursal_Inventario = h.Sc_Cve_Sucursal, Pd_Almacen_Inventario = h.Al_Cve_Almacen,
    Pd_Unidad_1 = p.Pr_Unidad_1, Pd_Unidad_Control_1 = p.Pr_Unidad_Control_1,
    Pd_Unidad_Control_2 = p.Pr_Unidad_Control_2, Pd_Unidad_Costo = p.Pr_Unidad_Costo,
    Pd_Impuesto_Factor = p.Pr_Impuesto_Factor,
    Pr_Folio = CASE h.Mn_Cve_Moneda WHEN 'USD' THEN 'LP02' ELSE 'LP01' END,
    Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = h.Pd_Fecha
FROM Pedido_Encabezado h, Producto p
WHERE h.Pd_Folio = Pedido.Pd_Folio AND p.Pr_Cve_Producto = Pedido.Pr_Cve_Producto;

UPDATE Pedido SET
    Pd_Cantidad_Costo = CASE Pd_Unidad_Costo WHEN Pd_Unidad_1 THEN Pd_Cantidad_1
                                             WHEN Pd_Unidad_Control_1 THEN Pd_Cantidad_Control_1
                                             ELSE Pd_Cantidad_Control_2 END,
    Pd_Costo = ifnull((SELECT e.Ex_Costo FROM Existencia e
                       WHERE e.Sc_Cve_Sucursal = Pedido.Pd_Sucursal_Inventario
                         AND e.Al_Cve_Almacen = Pedido.Pd_Almacen_Inventario
                         AND e.Pr_Cve_Producto = Pedido.Pr_Cve_Producto
                         AND e.Tl_Cve_Talla = Pedido.Tl_Cve_Talla
                         AND e.Cl_Cve_Color = Pedido.Cl_Cve_Color), 0),
    Pd_Precio_Lista_Importe = round(Pd_Cantidad_1 * Pd_Precio_Lista, 2),
    Pd_Descuento_Importe = round(Pd_Cantidad_1 * Pd_Precio_Lista * Pd_Descuento_Factor, 2),
    Pd_Precio_Descontado = round(Pd_Precio_Lista * (1 - Pd_Descuento_Factor), 4);

UPDATE Pedido SET
    Pd_Precio_Descontado_Importe = Pd_Precio_Lista_Importe - Pd_Descuento_Importe,
    Pd_Impuesto_Importe = round((Pd_Precio_Lista_Importe - Pd_Descuento_Importe) * Pd_Impuesto_Factor, 2),
    Pd_Precio_Neto = round(Pd_Precio_Descontado * (1 + Pd_Impuesto_Factor), 4);

UPDATE Pedido SET
    Pd_Precio_Neto_Importe = Pd_Precio_Descontado_Importe + Pd_Impuesto_Importe,
    Pd_Descuento_Global_Importe = round(Pd_Precio_Descontado_Importe * Pd_Descuento_Global_Factor, 2);

UPDATE Pedido_Encabezado SET
    Pd_Subtotal = (SELECT sum(Pd_Precio_Descontado_Importe) FROM Pedido l WHERE l.Pd_Folio = Pedido_Encabezado.Pd_Folio),
    Pd_Impuesto = (SELECT sum(Pd_Impuesto_Importe) FROM Pedido l WHERE l.Pd_Folio = Pedido_Encabezado.Pd_Folio),
    Pd_Total = (SELECT sum(Pd_Precio_Neto_Importe) FROM Pedido l WHERE l.Pd_Folio = Pedido_Encabezado.Pd_Folio),
    Pd_Descuento_Global_Importe = (SELECT sum(Pd_Descuento_Global_Importe) FROM Pedido l WHERE l.Pd_Folio = Pedido_Encabezado.Pd_Folio),
    Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = Pd_Fecha;

-- Note lines take header data from their note and units and prices from the order line.
UPDATE Remision SET
    Rm_Fecha = h.Rm_Fecha, Rm_Tabla = h.Rm_Tabla, Rm_Documento = h.Rm_Documento,
    Rm_Referencia = h.Rm_Referencia, Rm_Comentario = h.Rm_Comentario,
    Sc_Cve_Sucursal = h.Sc_Cve_Sucursal, Al_Cve_Almacen = h.Al_Cve_Almacen,
    Cl_Cve_Cliente = h.Cl_Cve_Cliente, Vn_Cve_Vendedor = h.Vn_Cve_Vendedor,
    Mn_Cve_Moneda = h.Mn_Cve_Moneda, Rm_Tipo_Cambio = h.Rm_Tipo_Cambio,
    Rm_Condicion_Venta = h.Rm_Condicion_Venta, Rm_Sin_Cargo = h.Rm_Sin_Cargo,
    Rm_Descuento_Global_Factor = h.Rm_Descuento_Global_Factor,
    Rm_Facturado = h.Rm_Facturado, Rm_Factura = h.Rm_Factura, Es_Cve_Estado = h.Es_Cve_Estado,
    Rm_Sucursal_Inventario = h.Sc_Cve_Sucursal, Rm_Almacen_Inventario = h.Al_Cve_Almacen,
    Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = h.Rm_Fecha
FROM Remision_Encabezado h
WHERE h.Rm_Folio = Remision.Rm_Folio;

UPDATE Remision SET
    Rm_Descripcion = CASE o.Pd_Concepto WHEN '' THEN p.Pr_Descripcion ELSE o.Pd_Concepto END,
    Rm_Concepto = o.Pd_Concepto,
    Rm_Unidad_1 = o.Pd_Unidad_1, Rm_Unidad_Control_1 = o.Pd_Unidad_Control_1,
    Rm_Unidad_Control_2 = o.Pd_Unidad_Control_2, Rm_Unidad_Costo = o.Pd_Unidad_Costo,
    Rm_Costo = o.Pd_Costo, Pr_Folio = o.Pr_Folio, Rm_Cuota_Fija = o.Pd_Cuota_Fija,
    Rm_Precio_Lista = o.Pd_Precio_Lista, Rm_Descuento_Factor = o.Pd_Descuento_Factor,
    Rm_Precio_Descontado = o.Pd_Precio_Descontado, Rm_Impuesto_Factor = o.Pd_Impuesto_Factor,
    Rm_Precio_Neto = o.Pd_Precio_Neto
FROM Pedido o, Producto p
WHERE o.Pd_Folio = Remision.Rm_Documento AND o.Pd_ID = Remision.Rm_Documento_ID
  AND p.Pr_Cve_Producto = Remision.Pr_Cve_Producto;

UPDATE Remision SET
    Rm_Cantidad_Costo = CASE Rm_Unidad_Costo WHEN Rm_Unidad_1 THEN Rm_Cantidad_1
                                             WHEN Rm_Unidad_Control_1 THEN Rm_Cantidad_Control_1
                                             ELSE Rm_Cantidad_Control_2 END,
    Rm_Precio_Lista_Importe = round(Rm_Cantidad_1 * Rm_Precio_Lista, 2),
    Rm_Descuento_Importe = round(Rm_Cantidad_1 * Rm_Precio_Lista * Rm_Descuento_Factor, 2);

UPDATE Remision SET
    Rm_Costo_Importe = round(Rm_Cantidad_Costo * Rm_Costo, 2),
    Rm_Precio_Descontado_Importe = Rm_Precio_Lista_Importe - Rm_Descuento_Importe,
    Rm_Impuesto_Importe = round((Rm_Precio_Lista_Importe - Rm_Descuento_Importe) * Rm_Impuesto_Factor, 2);

UPDATE Remision SET Rm_Precio_Neto_Importe = Rm_Precio_Descontado_Importe + Rm_Impuesto_Importe;

UPDATE Remision_Encabezado SET
    Rm_Subtotal = (SELECT sum(Rm_Precio_Descontado_Importe) FROM Remision l WHERE l.Rm_Folio = Remision_Encabezado.Rm_Folio),
    Rm_Impuesto = (SELECT sum(Rm_Impuesto_Importe) FROM Remision l WHERE l.Rm_Folio = Remision_Encabezado.Rm_Folio),
    Rm_Total = (SELECT sum(Rm_Precio_Neto_Importe) FROM Remision l WHERE l.Rm_Folio = Remision_Encabezado.Rm_Folio),
    Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = Rm_Fecha;

-- Each sale repeats the lines of the note it comes from.
INSERT INTO Venta (Vn_Folio, Vn_ID, Vn_Fecha, Vn_Tabla, Vn_Documento, Vn_Pedido, Vn_Referencia,
                   Sc_Cve_Sucursal, Al_Cve_Almacen, Cl_Cve_Cliente, Vn_Cve_Vendedor,
                   Mn_Cve_Moneda, Vn_Tipo_Cambio, Vn_Condicion_Venta, Vn_Factura,
                   Vn_Inventario_Pendiente, Es_Cve_Estado, Pr_Cve_Producto, Vn_Descripcion,
                   Tl_Cve_Talla, Cl_Cve_Color, Vn_Sucursal_Inventario, Vn_Almacen_Inventario,
                   Vn_Cantidad_1, Vn_Unidad_1, Vn_Cantidad_Control_2, Vn_Unidad_Control_2,
                   Vn_Costo, Vn_Costo_Importe, Pr_Folio, Vn_Precio_Lista,
                   Vn_Precio_Lista_Importe, Vn_Descuento_Factor, Vn_Descuento_Importe,
                   Vn_Precio_Descontado, Vn_Precio_Descontado_Importe, Vn_Impuesto_Factor,
                   Vn_Impuesto_Importe, Vn_Precio_Neto, Vn_Precio_Neto_Importe,
                   Oper_Ult_Modif, Fecha_Ult_Modif)
SELECT h.Vn_Folio, r.Rm_ID, h.Vn_Fecha, h.Vn_Tabla, h.Vn_Documento, h.Vn_Pedido, h.Vn_Referencia,
       h.Sc_Cve_Sucursal, h.Al_Cve_Almacen, h.Cl_Cve_Cliente, h.Vn_Cve_Vendedor,
       h.Mn_Cve_Moneda, h.Vn_Tipo_Cambio, h.Vn_Condicion_Venta, h.Vn_Factura,
       h.Vn_Inventario_Pendiente, h.Es_Cve_Estado, r.Pr_Cve_Producto, r.Rm_Descripcion,
       r.Tl_Cve_Talla, r.Cl_Cve_Color, r.Rm_Sucursal_Inventario, r.Rm_Almacen_Inventario,
       r.Rm_Cantidad_1, r.Rm_Unidad_1, r.Rm_Cantidad_Control_2, r.Rm_Unidad_Control_2,
       r.Rm_Costo, r.Rm_Costo_Importe, r.Pr_Folio, r.Rm_Precio_Lista,
       r.Rm_Precio_Lista_Importe, r.Rm_Descuento_Factor, r.Rm_Descuento_Importe,
       r.Rm_Precio_Descontado, r.Rm_Precio_Descontado_Importe, r.Rm_Impuesto_Factor,
       r.Rm_Impuesto_Importe, r.Rm_Precio_Neto, r.Rm_Precio_Neto_Importe,
       'ADMIN', h.Vn_Fecha
FROM Venta_Encabezado h JOIN Remision r ON r.Rm_Folio = h.Vn_Documento;

UPDATE Venta_Encabezado SET
    Vn_Subtotal = (SELECT sum(Vn_Precio_Descontado_Importe) FROM Venta l WHERE l.Vn_Folio = Venta_Encabezado.Vn_Folio),
    Vn_Impuesto = (SELECT sum(Vn_Impuesto_Importe) FROM Venta l WHERE l.Vn_Folio = Venta_Encabezado.Vn_Folio),
    Vn_Total = (SELECT sum(Vn_Precio_Neto_Importe) FROM Venta l WHERE l.Vn_Folio = Venta_Encabezado.Vn_Folio),
    Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = Vn_Fecha;

UPDATE Factura SET
    Fc_Subtotal = v.Vn_Subtotal, Fc_Impuesto = v.Vn_Impuesto, Fc_Total = v.Vn_Total,
    Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = Fc_Fecha
FROM Venta_Encabezado v
WHERE v.Vn_Folio = Factura.Fc_Documento;

UPDATE Orden_Entrega SET Oper_Ult_Modif = 'ADMIN', Fecha_Ult_Modif = Oe_Fecha;
UPDATE PDA_Salida SET Oper_Ult_Modif = 'PDA', Fecha_Ult_Modif = Sa_Fecha;
UPDATE PDA_Salida_Detalle SET Oper_Ult_Modif = 'PDA',
    Fecha_Ult_Modif = (SELECT s.Sa_Fecha FROM PDA_Salida s WHERE s.Sa_Folio = PDA_Salida_Detalle.Sa_Folio);
